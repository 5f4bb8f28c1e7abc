#include "ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <ostream>
#include <string>

#include "FileDescriptor.h"
#include "FileErrorText.h"

namespace {

void Say(std::ostream& messages, const QString& path, const std::string& what) {
  messages << "morlu812: Einstellungsdatei " << QFile::encodeName(path).constData() << ' ' << what
           << "; es gelten die Voreinstellungen.\n";
}

}  // namespace

std::optional<QByteArray> ReadProfileFile(const QString& path, std::ostream& messages) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever.
  const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    if (error != ENOENT) Say(messages, path, "kann nicht geöffnet werden: " + FileErrorText(error));
    return std::nullopt;
  }
  struct stat status;
  if (::fstat(file.get(), &status) != 0) {
    Say(messages, path, "kann nicht gelesen werden: " + FileErrorText(errno));
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    Say(messages, path, "ist keine Datei, sondern " + FileKindText(status.st_mode));
    return std::nullopt;
  }
  QByteArray content;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count == 0) return content;
    if (count > 0) {
      content.append(buffer, count);
    } else if (errno != EINTR) {
      Say(messages, path, "kann nicht gelesen werden: " + FileErrorText(errno));
      return std::nullopt;
    }
  }
}
