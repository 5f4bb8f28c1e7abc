#pragma once
// Opens a file again by what it holds: a sigrok session (a zip archive) or one of the program's CSV
// files and texts. A CSV file is read in pieces at its size when opened, never mapped: a file cut
// short meanwhile (a log rotated by copytruncate) is a message, not a crash.

#include <QString>

#include "ReadCsvFile.h"

FileRead OpenFileAgain(const QString& path, ReadProgress* progress = nullptr, const CsvReading& how = {});
