#include "FirmwareFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "FileDescriptor.h"
#include "FileErrorText.h"

namespace {

using Outcome = FirmwareFileContents::Outcome;

std::uintmax_t CurrentSize(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && status.st_size > 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
}

FirmwareFileContents Failed(Outcome outcome, int error) {
  FirmwareFileContents contents;
  contents.outcome = outcome;
  contents.error = FileErrorText(error);
  contents.errorNumber = error;
  return contents;
}

FirmwareFileContents NotAFile(mode_t mode) {
  FirmwareFileContents contents;
  contents.outcome = Outcome::NotAFile;
  contents.error = FileKindText(mode);
  contents.fileType = mode & S_IFMT;
  return contents;
}

// A name that leads nowhere counts as missing; every other failure is told as it is.
FirmwareFileContents OpenFailed(int error) {
  if (error == ENOENT || error == ENOTDIR) return {};
  return Failed(Outcome::OpenError, error);
}

}  // namespace

FirmwareFileContents ReadFirmwareFile(const std::filesystem::path& path, std::size_t limit) {
  // Looked at before it is opened: opening a device can do things of its own (rewind a tape, start a
  // watchdog), and a FIFO without O_NONBLOCK would wait for a writer for ever.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return OpenFailed(errno);
  if (!S_ISREG(status.st_mode)) return NotAFile(status.st_mode);

  // Looked at again through the descriptor, in case the name was swapped for something else meanwhile.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return OpenFailed(errno);
  if (::fstat(file.get(), &status) != 0) return Failed(Outcome::OpenError, errno);
  if (!S_ISREG(status.st_mode)) return NotAFile(status.st_mode);

  FirmwareFileContents contents;
  contents.fileSize = status.st_size > 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
  if (contents.fileSize > limit) {
    contents.outcome = Outcome::TooLarge;
    return contents;
  }

  // One byte of room beyond the limit shows a file that grew after it was measured.
  contents.bytes.resize(limit + 1);
  std::size_t filled = 0;
  while (filled < contents.bytes.size()) {
    const ssize_t got = ::read(file.get(), contents.bytes.data() + filled, contents.bytes.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failed(Outcome::ReadError, errno);
    }
    filled += static_cast<std::size_t>(got);
  }
  if (filled > limit) {
    contents.outcome = Outcome::TooLarge;
    contents.fileSize = std::max<std::uintmax_t>(CurrentSize(file.get()), filled);
    contents.bytes.clear();
    return contents;
  }
  contents.bytes.resize(filled);
  contents.outcome = Outcome::Loaded;
  return contents;
}
