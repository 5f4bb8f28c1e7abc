#pragma once
// The settings file's bytes, read only when it is a regular file. The check comes before any read
// and never blocks: a FIFO or a device in the file's place would otherwise stall the start.

#include <QByteArray>
#include <QString>
#include <iosfwd>
#include <optional>
#include <string>

// The whole content of the file at path, or nothing when it cannot be read; then a German line on
// messages says which file and why (a directory, a FIFO, no permission ...). A missing file is no
// fault and says nothing.
std::optional<QByteArray> ReadProfileFile(const QString& path, std::ostream& messages);
// The same, with why it cannot be read in why ("ist keine Datei, sondern ein Verzeichnis"), which
// stays empty for a missing file.
std::optional<QByteArray> ReadProfileFile(const QString& path, std::string& why);
