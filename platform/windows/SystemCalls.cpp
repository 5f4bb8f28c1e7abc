#include "SystemCalls.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

FileIdentity IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &information)) return {};
  return {information.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

int ErrorNumberOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_INVALID_NAME: return EINVAL;  // a character no file name may hold (":", "?")
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}

// The thread that writes to one pipe or console, one write at a time. It holds a handle of its own
// to it, so that the descriptor may be closed while a write that its reader does not take is still
// under way; that write then ends when the reader reads or goes, or with the process.
class PipeWriter {
 public:
  explicit PipeWriter(HANDLE handle) : handle_(handle) {
    std::thread([this] { Run(); }).detach();
  }

  // Takes the bytes when no write is under way.
  ssize_t Start(const void* bytes, std::size_t length) {
    const std::lock_guard lock(mutex_);
    if (busy_) {
      errno = EAGAIN;
      return -1;
    }
    if (error_ != 0) {  // as POSIX, every write after the reader has gone fails
      errno = error_;
      return -1;
    }
    const auto* first = static_cast<const char*>(bytes);
    pending_.assign(first, first + length);
    busy_ = true;
    changed_.notify_all();
    return static_cast<ssize_t>(length);
  }

  // Whether no write is under way, after waiting up to timeoutMs (for ever when negative).
  bool WaitIdle(int timeoutMs) {
    std::unique_lock lock(mutex_);
    const auto idle = [this] { return !busy_; };
    if (timeoutMs < 0) {
      changed_.wait(lock, idle);
      return true;
    }
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), idle);
  }

  // After a write that outlasted its wait: the thread ends when that write does.
  void Abandon() {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    changed_.notify_all();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      changed_.wait(lock, [this] { return busy_ || abandoned_; });
      if (!busy_) break;  // abandoned while idle
      lock.unlock();
      const int error = WriteAll();
      lock.lock();
      if (error != 0) error_ = error;
      busy_ = false;
      changed_.notify_all();
      if (abandoned_) break;
    }
    lock.unlock();
    ::CloseHandle(handle_);
    delete this;
  }

  int WriteAll() {
    std::size_t done = 0;
    while (done < pending_.size()) {
      DWORD wrote = 0;
      const auto asked = static_cast<DWORD>(std::min<std::size_t>(pending_.size() - done, 1u << 30));
      if (!::WriteFile(handle_, pending_.data() + done, asked, &wrote, nullptr)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ? EPIPE : ErrorNumberOf(error);
      }
      done += wrote;
    }
    return 0;
  }

  const HANDLE handle_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<char> pending_;  // the bytes of the write under way; the thread's alone while busy_
  bool busy_ = false;
  bool abandoned_ = false;
  int error_ = 0;
};

// The writers of the pipes and consoles written to, by their descriptors. Never destroyed: a writer
// blocked for good must not hold up the end of the process.
std::mutex& WritersMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::map<int, PipeWriter*>& Writers() {
  static auto* writers = new std::map<int, PipeWriter*>;
  return *writers;
}

// The descriptor's writer when it is a pipe or a console; null for a file on a disk.
PipeWriter* WriterOf(int fd, bool create) {
  const std::lock_guard lock(WritersMutex());
  if (const auto known = Writers().find(fd); known != Writers().end()) return known->second;
  if (!create) return nullptr;
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  const DWORD type = ::GetFileType(handle);
  if (type != FILE_TYPE_PIPE && type != FILE_TYPE_CHAR) return nullptr;
  HANDLE own = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &own, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
    return nullptr;
  auto* writer = new PipeWriter(own);
  Writers().emplace(fd, writer);
  return writer;
}

}  // namespace

int WaitWritable(int fd, int timeoutMs) {
  PipeWriter* const writer = WriterOf(fd, false);
  return writer == nullptr || writer->WaitIdle(timeoutMs) ? 1 : 0;
}

ssize_t WriteSome(int fd, const void* bytes, std::size_t length) {
  PipeWriter* const writer = WriterOf(fd, true);
  if (writer == nullptr)
    return ::_write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(length, 1u << 30)));
  return writer->Start(bytes, length);
}

bool FinishWrites(int fd, int timeoutMs) {
  PipeWriter* writer = nullptr;
  {
    const std::lock_guard lock(WritersMutex());
    const auto known = Writers().find(fd);
    if (known == Writers().end()) return true;
    writer = known->second;
    Writers().erase(known);  // the descriptor may stand for another file once it is closed
  }
  const bool done = writer->WaitIdle(timeoutMs);
  writer->Abandon();
  return done;
}

int OpenFile(const std::filesystem::path& path, int flags, int) {
  const int access = flags & (O_RDONLY | O_WRONLY | O_RDWR);
  const DWORD wanted = access == O_WRONLY ? GENERIC_WRITE
                       : access == O_RDWR ? GENERIC_READ | GENERIC_WRITE
                                          : GENERIC_READ;
  const bool create = (flags & O_CREAT) != 0;
  const bool truncate = (flags & O_TRUNC) != 0;
  const DWORD disposition = create && (flags & O_EXCL) ? CREATE_NEW
                            : create && truncate       ? CREATE_ALWAYS
                            : create                   ? OPEN_ALWAYS
                            : truncate                 ? TRUNCATE_EXISTING
                                                       : OPEN_EXISTING;
  const HANDLE handle =
      ::CreateFileW(path.c_str(), wanted, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A folder is no file to open, as POSIX says of one opened for writing.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    errno = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                ? EISDIR
                : ErrorNumberOf(error);
    return -1;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                   (flags & (O_APPEND | O_RDONLY | O_WRONLY | O_RDWR)) | O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

FileIdentity IdentityOf(int fd) {
  return IdentityOfHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
}

FileIdentity IdentityOf(const std::filesystem::path& path) {
  // No access asked for, and every sharing allowed: this open disturbs no writer and no rename.
  const HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const FileIdentity identity = IdentityOfHandle(handle);
  ::CloseHandle(handle);
  return identity;
}

ssize_t pread(int fd, void* buffer, std::size_t length, off_t offset) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  // A read at an offset of its own; unlike POSIX pread it moves the file position, which no caller
  // relies on (appends go to the end whatever the position).
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD got = 0;
  const DWORD asked = length > (1u << 30) ? (1u << 30) : static_cast<DWORD>(length);
  if (!::ReadFile(handle, buffer, asked, &got, &at)) {
    if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
    errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(got);
}

unsigned TerminalColumns(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(handle, &info)) return 0;
  return static_cast<unsigned>(info.srWindow.Right - info.srWindow.Left + 1);
}
