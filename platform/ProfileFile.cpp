#include "ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// German words for the failure, so that no English system text ends up inside a German message.
std::string ErrorText(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "Zugriff verweigert (keine Leseberechtigung)";
    case ELOOP: return "zu viele Ebenen symbolischer Links (eine Schleife?)";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case ENOTDIR: return "ein Teil des Pfads ist kein Verzeichnis";
    case EIO: return "Ein-/Ausgabefehler";
    case EMFILE:
    case ENFILE: return "zu viele offene Dateien";
    case ENOMEM: return "nicht genug Speicher";
    case ENXIO:
    case ENODEV: return "kein Gerät dahinter";
    default: {
      // The symbolic name is no English sentence and helps whoever looks it up.
      const char* name = ::strerrorname_np(error);
      return "Systemfehler Nr. " + std::to_string(error) + (name ? std::string(" (") + name + ")" : "");
    }
  }
}

std::string KindText(mode_t mode) {
  if (S_ISDIR(mode)) return "ein Verzeichnis";
  if (S_ISFIFO(mode)) return "eine benannte Pipe (FIFO)";
  if (S_ISCHR(mode)) return "eine Gerätedatei (zeichenorientiert)";
  if (S_ISBLK(mode)) return "eine Gerätedatei (blockorientiert)";
  if (S_ISSOCK(mode)) return "ein Socket";
  return "ein Eintrag unbekannter Art";
}

void Say(std::ostream& messages, const QString& path, const std::string& what) {
  messages << "morlu812: Einstellungsdatei " << QFile::encodeName(path).constData() << ' ' << what
           << "; es gelten die Voreinstellungen.\n";
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<QByteArray> ReadProfileFile(const QString& path, std::ostream& messages) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever.
  const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    if (error != ENOENT) Say(messages, path, "kann nicht geöffnet werden: " + ErrorText(error));
    return std::nullopt;
  }
  struct stat status;
  if (::fstat(file.get(), &status) != 0) {
    Say(messages, path, "kann nicht gelesen werden: " + ErrorText(errno));
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    Say(messages, path, "ist keine Datei, sondern " + KindText(status.st_mode));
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
      Say(messages, path, "kann nicht gelesen werden: " + ErrorText(errno));
      return std::nullopt;
    }
  }
}
