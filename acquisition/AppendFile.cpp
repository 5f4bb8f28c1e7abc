#include "AppendFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CsvFormat.h"
#include "SystemCalls.h"

namespace {

constexpr std::size_t kScanBlock = 4096;
// A last line longer than this is no row of a log.
constexpr std::size_t kLongestRow = 4096;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

// The first line in quotes, with what does not show written out: a carriage return as \r, a byte
// order mark as \uFEFF, other control characters as \xNN. Two headers that differ only there would
// look alike otherwise.
std::string Shown(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  std::string shown = "\"";
  for (std::size_t i = 0; i < text.size() && shown.size() < 120; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (text.substr(i).starts_with(kByteOrderMark)) {
      shown += "\\uFEFF";
      i += kByteOrderMark.size() - 1;
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown + (shown.size() >= 120 ? "...\"" : "\"");
}

// What the difference between a file's first line and the header most likely means.
std::string DifferenceHint(std::string_view start, std::string_view header) {
  const std::string_view line = start.substr(0, start.find('\n'));
  if (line.starts_with(kByteOrderMark))
    return "it begins with a byte order mark (U+FEFF), which this log does not write";
  if (line.ends_with('\r') && start.find('\n') != std::string_view::npos)
    return "its lines end in CR LF (as on Windows); this log ends them in LF";
  if (IsWholeLogRow(header, line) ||
      (line.size() > 4 &&
       std::all_of(line.begin(), line.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }) &&
       line[4] == '-'))
    return "it has no header: its first line is a row";
  // The same columns in volts, with unit columns on one side only.
  const std::string_view ours = header.substr(0, header.find('\n'));
  const auto extends = [](std::string_view longer, std::string_view shorter) {
    if (longer.size() <= shorter.size() || !longer.starts_with(shorter)) return false;
    const char separator = longer[shorter.size()];
    if (separator != ',' && separator != ';') return false;
    for (std::string_view rest = longer.substr(shorter.size() + 1);;) {  // unit columns only, no volts
      const std::size_t end = rest.find(separator);
      if (rest.substr(0, end).ends_with("/V")) return false;
      if (end == std::string_view::npos) return true;
      rest.remove_prefix(end + 1);
    }
  };
  if (line.starts_with("utc") && extends(ours, line))
    return "it has no unit columns: append to it with --no-units, or log to a new file";
  if (line.starts_with("utc") && extends(line, ours))
    return "it has unit columns that this log does not write: other units set, or --no-units?";
  if (line.starts_with("utc")) return "other channels or decimal style?";
  return "not a log of this program?";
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

std::string AppendFile::Name() const {
  return path_ == "-" ? "standard output" : path_;
}

AppendFile::Result AppendFile::Failure(std::string_view doing, int error) const {
  std::string message = Name() + ": ";
  if (error == ENOSPC || error == EDQUOT) {
    message += "the disk is full";
  } else if (error == EPIPE) {
    message += "its reader has gone (the pipe was closed)";
  } else {
    message += std::string(doing) + ": " + std::strerror(error);
  }
  return {Status::Failed, message, {}, error};
}

AppendFile::Result AppendFile::Open(const std::string& path, const std::string& header, RowCheck wholeRow) {
  recent_.Clear();
  wholeRow_ =
      wholeRow ? std::move(wholeRow) : [this](std::string_view line) { return IsWholeLogRow(header_, line); };
  return OpenPath(path, header);
}

AppendFile::Result AppendFile::OpenPath(const std::string& path, const std::string& header) {
  Close();
  path_ = path;
  header_ = header;
  lastSeen_ = Clock::now();
  if (path == "-") {
    SetFd(STDOUT_FILENO, false);
    struct stat status {};
    kind_ = ::fstat(fd_, &status) == 0 ? status.st_mode & S_IFMT : 0;
    return Write(header_);
  }
  // A FIFO opened for reading and writing would never block and never lose its reader: writes would
  // fill it and then wait for ever. Opened for writing only and without waiting, it has a reader or
  // is refused.
  struct stat before {};
  const bool fifo = StatFile(path, &before) == 0 && S_ISFIFO(before.st_mode);
  const int flags = fifo ? O_WRONLY | O_NONBLOCK : O_RDWR | O_APPEND | O_CREAT;
  const int fd = OpenFile(path, flags | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    if (fifo && errno == ENXIO)
      return {Status::Failed, path_ + ": a named pipe (FIFO) that nobody reads; start its reader first", {}};
    return Failure("cannot open", errno);
  }
  SetFd(fd, true);
  struct stat status {};
  if (::fstat(fd_, &status) != 0) {
    const Result failure = Failure("cannot open", errno);
    Close();
    return failure;
  }
  kind_ = status.st_mode & S_IFMT;
  regular_ = S_ISREG(status.st_mode);
  identity_ = IdentityOf(fd_);
  Result result = regular_ && status.st_size > 0 ? Inspect() : Write(header_);
  if (result.status != Status::Ok) {
    Close();
    return result;
  }
  if (regular_ && ::fstat(fd_, &status) == 0) expectedSize_ = status.st_size;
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
            path_ + ": its header " + Shown(start) + " differs from this log's " + Shown(header_) + " (" +
                DifferenceHint(start, header_) + "); the file was left as it is",
            {}};
  }

  const off_t whole = tornHeader ? 0 : EndOfLastWholeLine(fd_, size);
  if (whole < 0) return Failure("cannot read", errno ? errno : EIO);
  Result result;
  if (whole < size) {
    // A whole row that only lacks its line end (as an editor saves a file) is kept.
    std::string tail;
    if (whole > 0 && static_cast<std::size_t>(size - whole) <= kLongestRow) {
      tail.resize(static_cast<std::size_t>(size - whole));
      if (!ReadAt(fd_, tail.data(), tail.size(), whole)) return Failure("cannot read", errno ? errno : EIO);
    }
    if (!tail.empty() && wholeRow_(tail)) {
      if (Result ended = Write("\n"); ended.status != Status::Ok) return ended;
      result.notice = path_ + ": its last row lacked a line end; one was added";
    } else {
      if (::ftruncate(fd_, whole) != 0) return Failure("cannot cut off its torn last line", errno);
      result.notice = path_ + ": cut off a torn last line of " + std::to_string(size - whole) +
                      " bytes left by an interrupted run";
    }
    if (::fdatasync(fd_) != 0) return Failure("cannot sync", errno);
  }
  if (whole == 0) {
    Result written = Write(header_);
    written.notice = result.notice;
    return written;
  }
  return result;
}

AppendFile::Result AppendFile::Reopen() {
  if (!ownsFd_) return {};
  if (regular_) return Follow();
  const std::string path = path_;
  const std::string header = header_;
  return OpenPath(path, header);  // closing flushes; a failed background flush shows at the next call
}

bool AppendFile::WaitForRoom(Clock::time_point deadline) const {
  while (true) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const int count = WaitWritable(fd_, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (count > 0) return true;  // room, or an error that the write reports
    if (count == 0 || errno != EINTR) return false;
  }
}

AppendFile::Result AppendFile::Write(std::string_view bytes) {
  // A pipe or the like is written only when it has room, so that a reader that stalls cannot hold
  // the writer for ever. A row (far less than PIPE_BUF) then goes into a pipe in one piece.
  const bool waits = !S_ISREG(kind_) && !S_ISBLK(kind_);
  const Clock::time_point deadline = Clock::now() + WaitLimit;
  std::size_t written = 0;
  while (written < bytes.size()) {
    if (waits && !WaitForRoom(deadline)) {
      return {Status::Failed,
              Name() + ": nothing was read from it for " + std::to_string(WaitLimit.count()) +
                  " s (a stalled reader?)",
              {}};
    }
    const ssize_t count = WriteSome(fd_, bytes.data() + written, bytes.size() - written);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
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

AppendFile::Result AppendFile::Append(std::string_view row) {
  if (Result written = Write(row); written.status != Status::Ok) return written;
  if (!regular_) return {};
  recent_.Add(row, Clock::now());
  expectedSize_ += static_cast<off_t>(row.size());
  // Looked at after the write, so that an emptying just before it is seen as well as one after.
  struct stat status {};
  if (::fstat(fd_, &status) != 0) return Failure("cannot read", errno);
  if (status.st_size < expectedSize_) return AfterShrinking(status.st_size, row.size());
  expectedSize_ = status.st_size;
  return {};
}

AppendFile::Result AppendFile::AfterShrinking(off_t size, std::size_t lastRow) {
  if (size > static_cast<off_t>(lastRow)) {
    // Cut somewhere within: looked at as when it is opened.
    Result result = Inspect();
    struct stat status {};
    if (::fstat(fd_, &status) == 0) expectedSize_ = status.st_size;
    if (result.status == Status::Ok)
      result.notice = path_ + ": shortened by another program" +
                      (result.notice.empty() ? "" : "; " + result.notice.substr(path_.size() + 2));
    return result;
  }
  // Emptied, before or after the last row went in. The rows of the last seconds go in again after the
  // header: logrotate's copytruncate loses those written between its copy and its truncation, and
  // which those were cannot be told from here. Some may stand in the copy as well.
  const RecentRows::Rows rows = recent_.All();
  if (::ftruncate(fd_, 0) != 0) return Failure("cannot write", errno);
  std::string text = header_;
  text.append(rows.bytes);
  if (Result written = Write(text); written.status != Status::Ok) return written;
  expectedSize_ = static_cast<off_t>(text.size());
  std::string notice =
      path_ + ": emptied by another program (logrotate's copytruncate?); the header went in again";
  if (rows.count > 0)
    notice += ", with the last " + std::to_string(rows.count) + (rows.count == 1 ? " row" : " rows") +
              " written before, which the copy may hold as well";
  return {Status::Ok, {}, notice};
}

AppendFile::Result AppendFile::Follow() {
  if (!ownsFd_ || !regular_) return {};
  struct stat held {};
  if (::fstat(fd_, &held) != 0) return Failure("cannot read", errno);
  const FileIdentity named = IdentityOf(path_);
  const bool namedExists = named != FileIdentity{};
  if (namedExists && named == identity_) {
    lastSeen_ = Clock::now();
    if (held.st_size < expectedSize_) return AfterShrinking(held.st_size, 0);
    expectedSize_ = held.st_size;
    return {};
  }
  // The path names another file or none: the file was moved away (rotated without a hangup),
  // deleted, or replaced. Rows that went into a deleted file are lost with it unless written again.
  const bool deleted = held.st_nlink == 0;
  const RecentRows::Rows lost = deleted ? recent_.Since(lastSeen_) : RecentRows::Rows{};
  const std::string lostRows(lost.bytes);
  const std::string path = path_;
  const std::string header = header_;
  Result result = OpenPath(path, header);
  if (result.status != Status::Ok) return result;
  if (!lostRows.empty()) {
    if (Result written = Write(lostRows); written.status != Status::Ok) return written;
    expectedSize_ += static_cast<off_t>(lostRows.size());
  }
  std::string what;
  if (deleted) {
    what = namedExists ? "deleted, and another file put in its place; going on in that one"
                       : "deleted; going on in a new one";
    if (lost.count > 0)
      what += ", with the " + std::to_string(lost.count) + (lost.count == 1 ? " row" : " rows") +
              " written since it was last seen";
  } else {
    what = namedExists ? "replaced by another file (rotated?); going on in the new one"
                       : "moved away (rotated?); going on in a new one";
  }
  result.notice = path_ + ": " + what + (result.notice.empty() ? "" : "\n" + result.notice);
  return result;
}

bool AppendFile::ReadyForRow() const {
  if (fd_ < 0 || S_ISREG(kind_) || S_ISBLK(kind_)) return true;
  return WaitWritable(fd_, 0) > 0;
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
  // A row still on its way into a pipe (Windows writes them on a thread) gets the time a row has.
  if (fd_ >= 0) FinishWrites(fd_, static_cast<int>(std::chrono::milliseconds(WaitLimit).count()));
  if (fd_ >= 0 && ownsFd_) SyncNow();
  const std::lock_guard lock(fdMutex_);
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  fd_ = -1;
  ownsFd_ = false;
  regular_ = false;
  kind_ = 0;
  expectedSize_ = 0;
}
