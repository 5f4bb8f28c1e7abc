#include "WindowSystemCheck.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr int kConnectTimeoutMs = 2000;

class Socket {
 public:
  Socket(int domain, int type) : fd_(::socket(domain, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // A non-blocking connect, waited for at most kConnectTimeoutMs.
  bool Connect(const sockaddr* address, socklen_t length) const {
    if (fd_ < 0) return false;
    if (::connect(fd_, address, length) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd wait{fd_, POLLOUT, 0};
    if (::poll(&wait, 1, kConnectTimeoutMs) != 1) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
  }

 private:
  int fd_;
};

// path may start with '\0' for Linux's abstract namespace.
bool ConnectUnix(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  return Socket(AF_UNIX, SOCK_STREAM).Connect(reinterpret_cast<const sockaddr*>(&address), length);
}

bool ConnectTcp(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool connected = false;
  for (const addrinfo* entry = found; entry && !connected; entry = entry->ai_next)
    connected = Socket(entry->ai_family, entry->ai_socktype).Connect(entry->ai_addr, entry->ai_addrlen);
  ::freeaddrinfo(found);
  return connected;
}

// DISPLAY is [host]:number[.screen]; no host or "unix" means the local socket of that number.
WindowSystemCheck CheckX11() {
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) return {false, "DISPLAY is not set"};
  const qsizetype colon = display.lastIndexOf(':');
  bool numbered = false;
  const int number = colon < 0 ? 0 : display.mid(colon + 1).split('.').constFirst().toInt(&numbered);
  const QByteArray host = colon < 0 ? QByteArray() : display.left(colon);
  bool reached = false;
  if (numbered && (host.isEmpty() || host == "unix")) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    reached = ConnectUnix(std::string(1, '\0') + path) || ConnectUnix(path);
  } else if (numbered && host.startsWith('/')) {
    reached = ConnectUnix(host.toStdString());  // a socket path, as some launchers set it
  } else if (numbered) {
    reached = ConnectTcp(host.toStdString(), 6000 + number);
  }
  if (reached) return {};
  return {false, QString("the X display '%1' cannot be reached").arg(QString::fromLocal8Bit(display))};
}

// WAYLAND_DISPLAY names a socket in XDG_RUNTIME_DIR ("wayland-0" when unset) or is a path.
WindowSystemCheck CheckWayland() {
  if (!qgetenv("WAYLAND_SOCKET").isEmpty()) return {};  // a connection handed over by the launcher
  QByteArray name = qgetenv("WAYLAND_DISPLAY");
  if (name.isEmpty()) name = "wayland-0";
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const std::string path = name.startsWith('/') ? name.toStdString() : (runtime + '/' + name).toStdString();
  if (name.startsWith('/') || !runtime.isEmpty()) {
    if (ConnectUnix(path)) return {};
  }
  return {false, QString("no Wayland display '%1' can be reached").arg(QString::fromLocal8Bit(name))};
}

WindowSystemCheck CheckPlatform(const QString& platform) {
  const QString name = platform.section(':', 0, 0).trimmed();
  if (name == "xcb") return CheckX11();
  if (name.startsWith("wayland")) return CheckWayland();
  return {};  // no display server to reach, or one we know nothing about: Qt decides
}

}  // namespace

WindowSystemCheck CheckWindowSystem(const QString& platformArgument) {
  QString platforms = platformArgument;
  if (platforms.isEmpty()) platforms = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"));
  if (platforms.isEmpty()) {
    // Qt's default is X11, or Wayland in a Wayland session.
    platforms = qgetenv("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : "xcb";
  }
  // Qt tries the platforms of a list in turn.
  WindowSystemCheck first{false, {}};
  for (const QString& platform : platforms.split(';', Qt::SkipEmptyParts)) {
    const WindowSystemCheck check = CheckPlatform(platform);
    if (check.reachable) return check;
    if (first.reason.isEmpty()) first = check;
  }
  return first;
}
