#pragma once
// An X display that no server has, for tests of a display that cannot be reached. A fixed number
// (97) was taken at times by an Xvfb running beside the tests; this one is looked for among those
// no server has claimed: neither its lock file nor its socket (in /tmp/.X11-unix or Linux's
// abstract namespace) is there.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QString>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>

namespace free_display {

// Whether a server listens on the abstract socket (as Xorg and Xvfb open beside the file).
inline bool AbstractSocketListens(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool listens =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address),
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size())) == 0;
  ::close(fd);
  return listens;
}

}  // namespace free_display

// "unix:N" for the first N from 1000 on that no server has: far above the numbers that X servers
// and xvfb-run take (0 and 99 upwards).
inline QString FreeXDisplay() {
  for (int number = 1000;; ++number) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    std::error_code error;
    if (std::filesystem::exists(lock, error) || std::filesystem::exists(socket, error) ||
        free_display::AbstractSocketListens(socket))
      continue;
    return QStringLiteral("unix:%1").arg(number);
  }
}
