/*
 * Reads a settings file through one descriptor, so that the type check and the reads concern the
 * same file even if the path is replaced meanwhile. The overload with a string does the work and
 * leaves its reason there; the stream overload calls it and turns a non-empty reason into one
 * message line.
 */
#include "ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <ostream>
#include <string>

#include "FileDescriptor.h"
#include "FileErrorText.h"

namespace {

// In the window's language, as the file errors within it are.
void Say(std::ostream& messages, const QString& path, const QString& what) {
  messages << QCoreApplication::translate(
                  "ProfileFile", "morlu812: Einstellungsdatei %1 %2; es gelten die Voreinstellungen.")
                  .arg(path, what)
                  .toStdString()
           << '\n';
}

std::string Text(const QString& text) {
  return text.toStdString();
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

std::optional<QByteArray> ReadProfileFile(const QString& path, std::string& why) {
  // Cleared first, because an empty reason is how callers tell a missing file from a failed read.
  why.clear();
  // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever.
  const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    // Saved at once: the translation and string calls that follow may change errno.
    const int error = errno;
    if (error != ENOENT)
      why = Text(QCoreApplication::translate("ProfileFile", "kann nicht geöffnet werden: %1")
                     .arg(Text(FileErrorText(error))));
    return std::nullopt;
  }
  struct stat status;
  if (::fstat(file.get(), &status) != 0) {
    const int error = errno;
    why = Text(QCoreApplication::translate("ProfileFile", "kann nicht gelesen werden: %1")
                   .arg(Text(FileErrorText(error))));
    return std::nullopt;
  }
  // A link to a regular file passes, since open has followed it.
  if (!S_ISREG(status.st_mode)) {
    why = Text(QCoreApplication::translate("ProfileFile", "ist keine Datei, sondern %1")
                   .arg(Text(FileKindText(status.st_mode))));
    return std::nullopt;
  }
  QByteArray content;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    // Zero marks the end, so an empty file gives an empty array, not nothing.
    if (count == 0) return content;
    if (count > 0) {
      content.append(buffer, count);
    } else if (const int error = errno; error != EINTR) {
      // After EINTR the read is repeated; another error drops the bytes gathered so far.
      why = Text(QCoreApplication::translate("ProfileFile", "kann nicht gelesen werden: %1")
                     .arg(Text(FileErrorText(error))));
      return std::nullopt;
    }
  }
}

std::optional<QByteArray> ReadProfileFile(const QString& path, std::ostream& messages) {
  std::string why;
  std::optional<QByteArray> content = ReadProfileFile(path, why);
  if (!why.empty()) Say(messages, path, Text(why));
  return content;
}
