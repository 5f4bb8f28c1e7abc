#include "AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kScanBlock = 4096;

// Reads exactly length bytes at offset; false on an error or a short file.
bool ReadAt(int fd, char* buffer, std::size_t length, off_t offset) {
  while (length > 0) {
    const ssize_t got = ::pread(fd, buffer, length, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buffer += got;
    length -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

// The offset just past the last line end before size, or 0 when there is none.
off_t EndOfLastWholeLine(int fd, off_t size) {
  std::vector<char> block(kScanBlock);
  off_t end = size;
  while (end > 0) {
    const off_t begin = std::max<off_t>(0, end - static_cast<off_t>(kScanBlock));
    const auto length = static_cast<std::size_t>(end - begin);
    if (!ReadAt(fd, block.data(), length, begin)) return -1;
    for (std::size_t i = length; i > 0; --i)
      if (block[i - 1] == '\n') return begin + static_cast<off_t>(i);
    end = begin;
  }
  return 0;
}

std::string Quoted(std::string_view text) {
  std::string line(text.substr(0, text.find('\n')));
  if (line.size() > 120) line = line.substr(0, 120) + "...";
  return '"' + line + '"';
}

}  // namespace

AppendFile::~AppendFile() {
  syncThread_.reset();  // waits for a flush under way
  Close();
}

void AppendFile::SetFd(int fd, bool owns) {
  const std::lock_guard lock(fdMutex_);
  fd_ = fd;
  ownsFd_ = owns;
}

AppendFile::Result AppendFile::Failure(std::string_view doing, int error) const {
  std::string message = path_ + ": ";
  if (error == ENOSPC || error == EDQUOT) {
    message += "the disk is full";
  } else {
    message += std::string(doing) + ": " + std::strerror(error);
  }
  return {Status::Failed, message, {}, error};
}

AppendFile::Result AppendFile::Open(const std::string& path, const std::string& header) {
  Close();
  path_ = path;
  header_ = header;
  if (path == "-") {
    SetFd(STDOUT_FILENO, false);
    regular_ = false;
    return Append(header_);
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return Failure("cannot open", errno);
  SetFd(fd, true);
  struct stat status {};
  if (::fstat(fd_, &status) != 0) {
    const Result failure = Failure("cannot open", errno);
    Close();
    return failure;
  }
  regular_ = S_ISREG(status.st_mode);
  Result result = regular_ && status.st_size > 0 ? Inspect() : Append(header_);
  if (result.status != Status::Ok) Close();
  return result;
}

AppendFile::Result AppendFile::Inspect() {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) return Failure("cannot read", errno);
  const off_t size = status.st_size;

  // The header, or what of it a run that died in its first write left behind.
  const auto compared = static_cast<std::size_t>(std::min<off_t>(size, static_cast<off_t>(header_.size())));
  std::string start(
      std::max<std::size_t>(compared, std::min<std::size_t>(static_cast<std::size_t>(size), 200)), '\0');
  if (!ReadAt(fd_, start.data(), start.size(), 0)) return Failure("cannot read", errno ? errno : EIO);
  const bool tornHeader = static_cast<std::size_t>(size) < header_.size() &&
                          start.find('\n') == std::string::npos &&
                          header_.compare(0, compared, start, 0, compared) == 0;
  if (!tornHeader && start.compare(0, header_.size(), header_) != 0) {
    return {Status::HeaderDiffers,
            path_ + ": its header " + Quoted(start) + " differs from this log's " + Quoted(header_) +
                " (other channels or decimal style?); the file was left as it is",
            {}};
  }

  const off_t whole = tornHeader ? 0 : EndOfLastWholeLine(fd_, size);
  if (whole < 0) return Failure("cannot read", errno ? errno : EIO);
  Result result;
  if (whole < size) {
    if (::ftruncate(fd_, whole) != 0) return Failure("cannot cut off its torn last line", errno);
    result.notice = path_ + ": cut off a torn last line of " + std::to_string(size - whole) +
                    " bytes left by an interrupted run";
    if (::fdatasync(fd_) != 0) return Failure("cannot sync", errno);
  }
  if (whole == 0) {
    Result written = Append(header_);
    written.notice = result.notice;
    return written;
  }
  return result;
}

AppendFile::Result AppendFile::Reopen() {
  if (!ownsFd_) return {};
  const std::string path = path_;
  const std::string header = header_;
  return Open(path, header);  // closing flushes; a failed background flush shows at the next call
}

AppendFile::Result AppendFile::Append(std::string_view row) {
  std::size_t written = 0;
  while (written < row.size()) {
    const ssize_t count = ::write(fd_, row.data() + written, row.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      const int error = count < 0 ? errno : ENOSPC;
      // A part of the row made it (the disk filled up within it): take it back, so that the file
      // still ends with a whole line.
      struct stat status {};
      if (written > 0 && regular_ && ::fstat(fd_, &status) == 0)
        static_cast<void>(::ftruncate(fd_, status.st_size - static_cast<off_t>(written)));
      return Failure("cannot write", error);
    }
    written += static_cast<std::size_t>(count);
  }
  return {};
}

int AppendFile::SyncNow() {
  const std::lock_guard lock(fdMutex_);
  if (fd_ < 0 || ::fdatasync(fd_) == 0) return 0;
  // Pipes, terminals and the like have nothing to flush.
  return errno == EINVAL || errno == EROFS ? 0 : errno;
}

AppendFile::Result AppendFile::Sync() {
  const int earlier = syncThread_ ? syncThread_->TakeError() : 0;
  const int error = SyncNow();
  if (error != 0 || earlier != 0) return Failure("cannot sync", error != 0 ? error : earlier);
  return {};
}

AppendFile::Result AppendFile::SyncInBackground() {
  if (!syncThread_) syncThread_ = std::make_unique<SyncThread>([this] { return SyncNow(); });
  if (const int error = syncThread_->TakeError(); error != 0) return Failure("cannot sync", error);
  syncThread_->Request();
  return {};
}

void AppendFile::Close() {
  if (fd_ >= 0 && ownsFd_) SyncNow();
  const std::lock_guard lock(fdMutex_);
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  fd_ = -1;
  ownsFd_ = false;
}
