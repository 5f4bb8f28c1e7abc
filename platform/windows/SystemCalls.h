#pragma once
// The POSIX file, pipe and terminal calls the program makes, over mingw-w64's C runtime and Win32:
// the names posix/SystemCalls.h has, and the POSIX ones mingw lacks. Files are always opened in
// binary mode (the C runtime's text mode would write CR LF and read ^Z as the end), and by their wide
// names, so that any name the file system holds works.

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// Flags that have no meaning here: handles are not inherited unless asked for, files have no
// controlling terminal, and Windows has no non-blocking opens of files.
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
// Errors the C runtime never gives; numbers of their own keep the switches over errno whole.
#ifndef ESTALE
#define ESTALE 0x7f01
#endif
#ifndef EDQUOT
#define EDQUOT 0x7f02
#endif
#ifndef S_IFSOCK
#define S_IFSOCK 0xc000
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(mode) (((mode)&S_IFMT) == S_IFSOCK)
#endif

// Opened with every sharing allowed, as POSIX files are: a log can be renamed or deleted while it is
// written (rotated), which the C runtime's own open forbids.
int OpenFile(const std::filesystem::path& path, int flags, int mode = 0);

inline int StatFile(const std::filesystem::path& path, struct stat* status) {
  return ::_wstat64(path.c_str(), status);  // struct stat is _stat64 with 64-bit offsets
}

// The program keeps file names from its command line and its dialogs as UTF-8; a std::filesystem::path
// made from a std::string would read it in the ANSI code page.
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A path as messages show it: in UTF-8, with the backslashes Windows writes (a folder from Qt and a
// name joined to it would mix both).
inline std::string ShownPath(const std::filesystem::path& path) {
  const std::u8string text = std::filesystem::path(path).make_preferred().u8string();
  return std::string(text.begin(), text.end());
}

inline int OpenFile(const std::string& utf8, int flags, int mode = 0) {
  return OpenFile(PathFromUtf8(utf8), flags, mode);
}

inline int StatFile(const std::string& utf8, struct stat* status) {
  return StatFile(PathFromUtf8(utf8), status);
}

// No symbolic links to tell apart from their targets.
inline int lstat(const char* path, struct stat* status) {
  return ::stat(path, status);
}

inline int fdatasync(int fd) {
  return ::_commit(fd);
}

// Which file a descriptor or a name stands for: on POSIX the device and inode numbers, on Windows
// the volume's serial number and the file index (its inode numbers are 0). All zero when unknown.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(int fd);
FileIdentity IdentityOf(const std::filesystem::path& path);
inline FileIdentity IdentityOf(const std::string& utf8) {
  return IdentityOf(PathFromUtf8(utf8));
}

// What mingw lacks; no <windows.h> here, whose macros would clash with the program's names.
ssize_t pread(int fd, void* buffer, std::size_t length, off_t offset);

inline char* mkdtemp(char* pattern) {
  if (::_mktemp_s(pattern, std::strlen(pattern) + 1) != 0 || ::_mkdir(pattern) != 0) return nullptr;
  return pattern;
}

// Pipes and consoles offer no wait for room (no poll, and a pipe made by CreatePipe, as cmd and
// PowerShell make them, takes no overlapped write), so a write to one goes to a thread of its own,
// which blocks in it instead of the caller: WriteSome hands the bytes over and returns, and while that
// thread's write is under way the pipe counts as full. WaitWritable waits up to timeoutMs for it: 1
// when none is under way (or the last one failed, which the next WriteSome reports), 0 when it still
// is. Files on a disk are written at once and are always ready.
int WaitWritable(int fd, int timeoutMs);

// write(2): all of the bytes, or -1 with errno (EAGAIN while a write to the pipe is under way, EPIPE
// once its reader has gone).
ssize_t WriteSome(int fd, const void* bytes, std::size_t length);

// Waits up to timeoutMs for a write to a pipe or console under way, before its descriptor is closed
// or the process ends: true when it is done. A write that outlasts it is given up (its thread ends with it).
bool FinishWrites(int fd, int timeoutMs);

unsigned TerminalColumns(int fd);

// The C runtime's texts are English whatever the locale.
inline const char* ErrorTextInEnglish(int error) {
  return std::strerror(error);
}

inline const char* ErrorName(int) {
  return nullptr;
}
