#include "FirmwareFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::uintmax_t CurrentSize(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && status.st_size > 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
}

}  // namespace

FirmwareFileContents ReadFirmwareFile(const std::filesystem::path& path, std::size_t limit) {
  FirmwareFileContents contents;
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    contents.outcome = FirmwareFileContents::Outcome::Missing;
    return contents;
  }
  contents.fileSize = CurrentSize(file.get());
  if (contents.fileSize > limit) {
    contents.outcome = FirmwareFileContents::Outcome::TooLarge;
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
      contents.outcome = FirmwareFileContents::Outcome::ReadError;
      contents.error = std::strerror(errno);
      contents.bytes.clear();
      return contents;
    }
    filled += static_cast<std::size_t>(got);
  }
  if (filled > limit) {
    contents.outcome = FirmwareFileContents::Outcome::TooLarge;
    contents.fileSize = std::max<std::uintmax_t>(CurrentSize(file.get()), filled);
    contents.bytes.clear();
    return contents;
  }
  contents.bytes.resize(filled);
  contents.outcome = FirmwareFileContents::Outcome::Loaded;
  return contents;
}
