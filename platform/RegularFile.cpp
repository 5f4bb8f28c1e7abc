#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "SystemCalls.h"

namespace {

using Outcome = RegularFileContents::Outcome;

RegularFileContents Failed(Outcome outcome, int error) {
  RegularFileContents contents;
  contents.outcome = outcome;
  contents.errorNumber = error;
  return contents;
}

RegularFileContents OpenFailed(int error) {
  return error == ENOENT ? RegularFileContents{} : Failed(Outcome::OpenError, error);
}

RegularFileContents NotAFile(mode_t mode) {
  RegularFileContents contents;
  contents.outcome = Outcome::NotAFile;
  contents.fileType = mode & S_IFMT;
  return contents;
}

RegularFileContents TooLarge(std::uintmax_t size) {
  RegularFileContents contents;
  contents.outcome = Outcome::TooLarge;
  contents.fileSize = size;
  return contents;
}

std::uintmax_t CurrentSize(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && status.st_size > 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
}

}  // namespace

FileDescriptor OpenRegularFile(const std::filesystem::path& path, RegularFileContents& contents) {
  // Looked at before it is opened: opening a device can do things of its own (rewind a tape, start a
  // watchdog), and a FIFO without O_NONBLOCK would wait for a writer for ever.
  const auto failed = [&contents](RegularFileContents why) {
    contents = std::move(why);
    return FileDescriptor(-1);
  };
  struct stat status {};
  if (StatFile(path, &status) != 0) return failed(OpenFailed(errno));
  if (!S_ISREG(status.st_mode)) return failed(NotAFile(status.st_mode));

  // Looked at again through the descriptor, in case the name was swapped for something else meanwhile.
  FileDescriptor file(OpenFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return failed(OpenFailed(errno));
  if (::fstat(file.get(), &status) != 0) return failed(Failed(Outcome::OpenError, errno));
  if (!S_ISREG(status.st_mode)) return failed(NotAFile(status.st_mode));
  contents = RegularFileContents{};
  contents.outcome = Outcome::Loaded;
  contents.fileSize = status.st_size > 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
  return file;
}

RegularFileContents ReadRegularFile(const std::filesystem::path& path, std::size_t limit) {
  RegularFileContents contents;
  const FileDescriptor file = OpenRegularFile(path, contents);
  if (file.get() < 0) return contents;
  const std::uintmax_t size = contents.fileSize;
  if (size > limit) return TooLarge(size);

  // Room for the size measured, and one byte beyond it that shows a file that grew meanwhile; it grows
  // with such a file, up to one byte beyond the limit.
  contents.bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t filled = 0;
  while (filled < contents.bytes.size()) {
    const ssize_t got = ::read(file.get(), contents.bytes.data() + filled, contents.bytes.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failed(Outcome::ReadError, errno);
    }
    filled += static_cast<std::size_t>(got);
    if (filled == contents.bytes.size() && filled <= limit)
      contents.bytes.resize(std::min(2 * filled, limit + 1));
  }
  if (filled > limit) return TooLarge(std::max<std::uintmax_t>(CurrentSize(file.get()), filled));
  contents.bytes.resize(filled);
  contents.outcome = Outcome::Loaded;
  contents.fileSize = filled;
  return contents;
}
