#pragma once
// The settings file's text, read only when it is a regular file of a sane size (ReadRegularFile): the
// check comes before any read and never blocks, so that a FIFO or a device in the file's place cannot
// stall the start, nor a huge file take the memory.
//
// The file is UTF-8, as the program writes it; one from Windows is in its code page, Windows-1252
// ("Unit1=°C" as the byte B0), and one saved as "Unicode" by a Windows editor is UTF-16 with a byte
// order mark. Each is read as what it is and written back the same way.

#include <QByteArray>
#include <QString>
#include <iosfwd>
#include <optional>
#include <string>

// The longest settings file read. It holds a few sections of a few lines, under a kilobyte; it is
// read whole, held as text beside its bytes and written back whole, so a file a thousand times that
// size still costs next to nothing, while a file of gigabytes (a log saved under the wrong name, a
// sparse file) would take the memory before the window or the log could start.
inline constexpr std::size_t kLongestProfileFile = 1024 * 1024;

// The text of a settings file and how its bytes stand for it.
struct ProfileText {
  QString text;                // without a byte order mark
  QByteArray codec = "UTF-8";  // a name QStringEncoder knows: UTF-8, windows-1252 (no UTF-8), UTF-16LE ...
  bool byteOrderMark = false;  // the file begins with one
  std::string problem;         // why the bytes are no text (German); text is empty then
};

// Decodes a settings file's bytes: by its byte order mark, else as UTF-8, else as Windows-1252.
// Bytes that are no text (NUL bytes, a byte order mark followed by what it does not fit) give a problem.
ProfileText DecodeProfileText(const QByteArray& bytes);

// The text in the file's own encoding. Where those bytes would not read back as the same text (a
// character typed in the window that Windows-1252 cannot hold), the whole file turns into UTF-8,
// which keeps every character of it.
QByteArray EncodeProfileText(const ProfileText& text);

// The text of the file at path, or nothing when it cannot be read; then a German line on messages
// says which file and why (a directory, a FIFO, too large, no permission ...). A missing file is no
// fault and says nothing. A file read as Windows-1252 is said, as one line.
std::optional<ProfileText> ReadProfileText(const QString& path, std::ostream& messages);
// The same without a word: why it cannot be read goes into why ("ist keine Datei, sondern ein
// Verzeichnis"), which stays empty for a missing file.
std::optional<ProfileText> ReadProfileText(const QString& path, std::string& why);
