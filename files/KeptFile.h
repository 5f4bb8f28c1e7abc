#pragma once
// Opens a kept file by what it holds: a sigrok session (a zip archive) or one of the program's CSV
// files and texts.

#include <QString>

#include "KeptCsv.h"

KeptRead ReadKeptFile(const QString& path, ReadProgress* progress = nullptr);
