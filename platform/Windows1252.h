#pragma once
// Windows-1252, the code page a settings file from a Western European Windows is written in
// ("Unit1=°C" with ° as the byte B0, € as 80). Linux converts it through Qt's ICU codecs, Windows
// through its own code page tables (a Qt without ICU has no Windows-1252 of its own); both map each
// of the 256 bytes to the same character.

#include <QByteArray>
#include <QString>
#include <optional>

// The text of bytes in Windows-1252; nothing where no converter is at hand.
std::optional<QString> FromWindows1252(const QByteArray& bytes);

// The text as Windows-1252, or nothing when a character of it has no byte there (₂, Δ).
std::optional<QByteArray> ToWindows1252(const QString& text);
