#pragma once
// The system calls the program makes on files, pipes and terminals, where POSIX and Windows differ;
// windows/SystemCalls.h has the same names over mingw-w64's C runtime and Win32.

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

// Which file a descriptor or a name stands for: on POSIX the device and inode numbers, on Windows
// the volume's serial number and the file index (its inode numbers are 0). All zero when unknown.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity IdentityOf(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return {};
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

inline FileIdentity IdentityOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

inline int OpenFile(const std::filesystem::path& path, int flags, int mode = 0) {
  return ::open(path.c_str(), flags, mode);
}

// A path as messages show it: the bytes it is.
inline std::string ShownPath(const std::filesystem::path& path) {
  return path.string();
}

inline int StatFile(const std::filesystem::path& path, struct stat* status) {
  return ::stat(path.c_str(), status);
}

// Waits up to timeoutMs for room to write on fd: 1 room (or an error the write will report), 0 none
// in time, -1 failed (errno).
inline int WaitWritable(int fd, int timeoutMs) {
  pollfd ready{fd, POLLOUT, 0};
  return ::poll(&ready, 1, timeoutMs);
}

// write(2); on Windows a pipe's write goes to a thread of its own (see there).
inline ssize_t WriteSome(int fd, const void* bytes, std::size_t length) {
  return ::write(fd, bytes, length);
}

// Waits for a write under way before fd is closed; a POSIX write is done when it returns.
inline bool FinishWrites(int, int) {
  return true;
}

// The width of the terminal fd writes to, or 0 when it is none.
inline unsigned TerminalColumns(int fd) {
  winsize size{};
  return ::ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0u;
}

// The system's text for error in English: the C locale's, whatever the process locale.
inline const char* ErrorTextInEnglish(int error) {
  static const locale_t english = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return english ? ::strerror_l(error, english) : std::strerror(error);
}

// The symbolic name of error (EACCES), or null.
inline const char* ErrorName(int error) {
  return ::strerrorname_np(error);
}
