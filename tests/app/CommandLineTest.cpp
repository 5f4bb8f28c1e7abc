/*
 * Checks how argument lists become a CommandLine, with its mode, settings and error text, and,
 * except on Windows, how CheckWindowSystem judges whether a display server can be reached. The
 * parser tests build their input with Arguments and look at the returned value alone, so they
 * share no state. The display test does depend on process state: a listening Unix socket in a
 * temporary directory plays the server, and a guard object clears the environment variables before
 * each row and restores them after it. Table rows put their words or variables into the failure
 * message, because a failed EXPECT lets the loop run on.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <QTemporaryDir>
#include <cstring>

#include "CommandLine.h"
#include "WindowSystemCheck.h"
#ifndef _WIN32
#include "FreeDisplay.h"
#endif

namespace {

using namespace std::chrono_literals;

// Puts a program name in front, as argv has it, so {"--read"} becomes {"morlu812", "--read"}. The
// name is not counted as a file to open: the row without words expects no error and the plain
// window.
QStringList Arguments(std::initializer_list<const char*> words) {
  QStringList arguments{"morlu812"};
  for (const char* word : words) arguments << word;
  return arguments;
}

// Help and version are flags beside the mode, not modes: "-h" leaves RunMode::Window, and
// "--version --simulate" sets both switches. The lone "-" after --log is its value, not an option.
TEST(CommandLine, ModesAndSwitches) {
  struct {
    // An initializer_list only points at its words. They live as long as the table because the
    // braces initialize the member directly; a copy of a row kept beyond the table would point at
    // words that are gone.
    std::initializer_list<const char*> words;
    RunMode mode;
    bool simulate, help, version;
  } cases[] = {
      {{}, RunMode::Window, false, false, false},
      {{"--simulate"}, RunMode::Window, true, false, false},
      {{"-h"}, RunMode::Window, false, true, false},
      {{"--version", "--simulate"}, RunMode::Window, true, false, true},
      {{"--read", "--simulate"}, RunMode::Read, true, false, false},
      {{"--log", "-", "-simulate"}, RunMode::Log, true, false, false},
      // Qt's own options pass, with one dash or two.
      {{"-platform", "offscreen", "-style=Fusion", "--reverse"}, RunMode::Window, false, false, false},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(Arguments(c.words));
    const std::string what = Arguments(c.words).join(' ').toStdString();
    EXPECT_EQ(line.error, "") << what;
    EXPECT_EQ(line.mode, c.mode) << what;
    EXPECT_EQ(line.simulate, c.simulate) << what;
    EXPECT_EQ(line.help, c.help) << what;
    EXPECT_EQ(line.version, c.version) << what;
  }
  EXPECT_EQ(ParseCommandLine(Arguments({"-platform", "offscreen"})).platform, "offscreen");
  // A file named on its own is opened on the window's file page.
  const CommandLine withFile = ParseCommandLine(Arguments({"--simulate", "Messung vom Montag.csv"}));
  EXPECT_EQ(withFile.error, "");
  EXPECT_EQ(withFile.mode, RunMode::Window);
  EXPECT_EQ(withFile.openFile, QString::fromUtf8("Messung vom Montag.csv"));
  // Naming a file to open does not count as logging.
  EXPECT_FALSE(withFile.Logs());
}

// --window: the window runs the log the same options describe without it, and takes what only the
// window takes as well.
TEST(CommandLine, TheWindowLogsWithWindow) {
  // --mqtt by itself is enough to make this a log. The language and the file are accepted only
  // because --window is there; without a window both are refused, as the error table shows.
  const CommandLine line = ParseCommandLine(
      Arguments({"--mqtt", "mqtt://h/lab", "--interval", "20ms", "--window", "--language", "en", "a.csv"}));
  ASSERT_EQ(line.error, "");
  EXPECT_EQ(line.mode, RunMode::Window);
  EXPECT_TRUE(line.logFromWindow);
  EXPECT_TRUE(line.Logs());
  EXPECT_EQ(line.log.network.mqttUrl, "mqtt://h/lab");
  EXPECT_EQ(line.log.interval, 20ms);
  // With no --log there is no log file, and the bare "a.csv" goes to openFile instead of filling
  // this path.
  EXPECT_EQ(line.log.path, "");
  EXPECT_EQ(line.openFile, "a.csv");
  // Logs() holds with and without a window, so logFromWindow is what tells the two apart.
  const CommandLine headless = ParseCommandLine(Arguments({"--log", "x"}));
  EXPECT_FALSE(headless.logFromWindow);
  EXPECT_TRUE(headless.Logs());
}

// --listen alone runs without a window, with --window in it, beside a log as well.
TEST(CommandLine, ListenHeadlessOrInTheWindow) {
  // A bare number is the port. The address then stays empty instead of being filled in with a
  // default, so whoever reads it has to handle the empty case.
  const CommandLine headless = ParseCommandLine(Arguments({"--listen", "5025", "--simulate"}));
  EXPECT_EQ(headless.mode, RunMode::Listen);
  EXPECT_TRUE(headless.listen.given);
  EXPECT_EQ(headless.listen.address, "");
  EXPECT_EQ(headless.listen.port, 5025);
  const CommandLine window =
      ParseCommandLine(Arguments({"--listen", "0.0.0.0:7", "--listen-token", "t", "--window", "--log", "x"}));
  EXPECT_EQ(window.error, "");
  EXPECT_EQ(window.mode, RunMode::Window);
  EXPECT_TRUE(window.logFromWindow);
  EXPECT_EQ(window.listen.address, "0.0.0.0");
  EXPECT_EQ(window.listen.port, 7);
  EXPECT_EQ(window.listen.tokenFile, "t");
  EXPECT_FALSE(ParseCommandLine(Arguments({"--simulate"})).listen.given);
}

TEST(CommandLine, LogSettings) {
  // Fractions are converted exactly: 0.25 s is 250 ms and 1.5 h is 90 min. The channel list
  // "6,2-3" has its range expanded and comes out ascending as 2, 3, 6, and a bare 0 is accepted as
  // a time span.
  const CommandLine line =
      ParseCommandLine(Arguments({"--log", "out.csv", "--interval", "0.25s", "--duration", "1.5h",
                                  "--channels", "6,2-3", "--sync", "0", "--decimal-comma"}));
  ASSERT_EQ(line.error, "");
  EXPECT_EQ(line.log.path, "out.csv");
  EXPECT_EQ(line.log.interval, 250ms);
  EXPECT_EQ(line.log.duration, 90min);
  EXPECT_EQ(line.log.count, std::nullopt);
  EXPECT_EQ(line.log.channels, (std::vector<int>{2, 3, 6}));
  EXPECT_EQ(line.log.sync, 0ms);
  EXPECT_EQ(line.log.decimalStyle, DecimalStyle::Comma);
  EXPECT_TRUE(line.log.withUnits);
  // Units are on unless switched off, and reading and logging each keep a withUnits of their own,
  // so the switch is checked in both.
  EXPECT_FALSE(ParseCommandLine(Arguments({"--log", "out.csv", "--no-units"})).log.withUnits);
  EXPECT_FALSE(ParseCommandLine(Arguments({"--read", "--no-units"})).read.withUnits);

  // Uses --count because it cannot be combined with the --duration above; what is not given falls
  // back to 1 s for interval and sync, all eight channels and the decimal point.
  const CommandLine defaults = ParseCommandLine(Arguments({"--log", "out.csv", "--count", "7"}));
  ASSERT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.log.interval, 1s);
  EXPECT_EQ(defaults.log.sync, 1s);
  EXPECT_EQ(defaults.log.count, 7);
  EXPECT_EQ(defaults.log.channels.size(), 8u);
  EXPECT_EQ(defaults.log.decimalStyle, DecimalStyle::Point);
}

// Several rows sit right at a limit: 3651d is one day over the longest span, and
// 99999999999999999999s does not fit in 64 bits, yet must be reported as too long and not wrap
// round to a valid span. Others pair a refused form with its accepted neighbour, such as "--log
// --simulate" with "--log ./--simulate". One dash or two name the same option when repeats are
// counted.
TEST(CommandLine, ErrorsNameTheirCause) {
  struct {
    std::initializer_list<const char*> words;
    // The beginning of the expected message, so a row may stop before the end of a long text;
    // empty means the words must be accepted.
    const char* error;
  } cases[] = {
      {{"--simulat"}, "Unknown option 'simulat'."},
      {{"a.csv", "b.csv"}, "unexpected argument 'b.csv' (the window opens one file)"},
      {{"--read", "a.csv"}, "unexpected argument 'a.csv' (a file is opened by the window"},
      {{"--log"}, "Missing value after '--log'."},
      {{"--log", "x", "--interval", "10"}, ""},  // a bare number is seconds
      {{"--log", "x", "--interval", "5q"}, "--interval: '5q' is not a time span"},
      {{"--log", "x", "--interval", "0ms"}, "--interval: '0ms' is too short"},
      {{"--log", "x", "--interval", "0.5ms"}, "--interval: '0.5ms' is finer than 1 ms, the finest step"},
      {{"--log", "x", "--interval", "1.5ms"}, "--interval: '1.5ms' is finer than 1 ms"},
      {{"--log", "x", "--duration", "3651d"}, "--duration: '3651d' is too long (at most 3650d)"},
      {{"--log", "x", "--duration", "99999999999999999999s"},
       "--duration: '99999999999999999999s' is too long"},
      {{"--log", "--simulate"},
       "--log: FILE is missing ('--simulate' is an option; ./--simulate names a file"},
      {{"--log", "-", "--simulate"}, ""},
      {{"--log", "./--simulate"}, ""},
      {{"--firmware", "--log", "x"}, "--firmware: FILE is missing ('--log' is an option"},
      {{"--log", "x", "--channels", "9"}, "--channels: '9' is not a list of channels 1 to 8"},
      {{"--read", "--channels", "0-3"}, "--channels: '0-3' is not a list"},
      {{"--log", "x", "--duration", "1h", "--count", "5"}, "--duration and --count exclude each other"},
      {{"--log", "x", "--count", "0"}, "--count: '0' is not a number of rows"},
      {{"--log", "x", "--read"}, "--read and --log exclude each other"},
      {{"--interval", "1s"}, "--interval needs --log"},
      {{"--read", "--sync", "0"}, "--sync needs --log"},
      {{"--decimal-comma"}, "--decimal-comma needs --read or --log"},
      {{"--no-units"}, "--no-units needs --read or --log"},
      {{"--log", ""}, "--log: the file name is empty"},
      {{"--language", "fr"}, "--language: 'fr' is not a language of the window (de or en)"},
      {{"--language", "EN"}, "--language: 'EN' is not a language"},
      {{"--log", "x", "--language", "en"}, "--language is for the window"},
      {{"--window"}, "--window needs --log, --mqtt, --influx or --listen"},
      {{"--read", "--window"}, "--window needs --log, --mqtt, --influx or --listen"},
      {{"--listen", "70000"}, "--listen: '70000' is no port (0 to 65535)"},
      {{"--listen", "box:5025"}, "--listen: 'box' is no IP address"},
      {{"--listen", "::1:5025"}, "--listen: '::1:5025': write an IPv6 address in brackets"},
      {{"--listen", "[::1]5025"}, "--listen: '[::1]5025' is no [ADDRESS]:PORT"},
      {{"--listen", "192.168.1.5:5025"},
       "--listen: 192.168.1.5 is not the loopback address; give --listen-token"},
      {{"--listen", "[::]:5025", "--listen-token", "t"}, ""},
      {{"--listen", "[::1]:5025"}, ""},
      {{"--listen-token", "t"}, "--listen-token needs --listen"},
      {{"--listen", "5025", "--read"}, "--read and --listen exclude each other"},
      {{"--listen", "5025", "--log", "x"}, "--listen with --log, --mqtt or --influx needs --window"},
      {{"--listen", "5025", "--channels", "1"}, "--channels needs --read or --log"},
      {{"--listen", "5025", "a.csv"}, "unexpected argument 'a.csv'"},
      {{"--window", "--log", "--simulate"}, "--log: FILE is missing"},
      // An option given twice would have the second silently replace the first; a switch says the
      // same thing again.
      {{"--log", "a.csv", "--log", "b.csv"}, "--log is given twice; give it once"},
      {{"--log=a.csv", "--interval", "1s", "--interval", "2s"}, "--interval is given twice"},
      {{"--log", "x", "--channels", "1", "--channels", "1", "--channels", "2"},
       "--channels is given 3 times"},
      {{"--mqtt", "mqtt://h/a", "--mqtt", "mqtt://h/b"}, "--mqtt is given twice"},
      {{"--firmware", "a.bin", "-firmware", "b.bin"}, "--firmware is given twice"},
      {{"--read", "--simulate", "--simulate", "--read"}, ""},
  };
  for (const auto& c : cases) {
    const QString error = ParseCommandLine(Arguments(c.words)).error;
    const std::string what = Arguments(c.words).join(' ').toStdString();
    // Needs its own branch: every string starts with the empty string, so startsWith would let any
    // error pass in a row that expects none.
    if (*c.error == '\0') {
      EXPECT_EQ(error, "") << what;
    } else {
      EXPECT_TRUE(error.startsWith(c.error)) << what << " gave " << error.toStdString();
    }
  }
}

#ifndef _WIN32  // The display server is X11 or Wayland behind a Unix socket; Windows has none to miss.
// A display server's socket: a Unix socket that listens, at a path.
class ListeningSocket {
 public:
  // The path must be shorter than sun_path, 108 bytes on Linux, and must not exist yet, because
  // bind creates the file.
  explicit ListeningSocket(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // Zeroed first, since the memcpy below brings no terminator: the byte after the path has to be
    // 0 already.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A client's connect succeeds as soon as the kernel has queued it, so nothing here calls
    // accept. The queue is never emptied either; four rows expect to reach this socket, and more
    // of them may need a larger backlog.
    EXPECT_EQ(::listen(fd_, 4), 0);
  }
  // Closing leaves the socket's file in place; it goes with the temporary directory, which is
  // declared earlier and so destroyed later.
  ~ListeningSocket() { ::close(fd_); }

 private:
  int fd_;
};

// The environment variables the check reads, set for one case and restored after.
class DisplayEnvironment {
 public:
  // Saves all the values before clearing them, so that a row starts without the settings of the
  // desktop session the tests run in. The extra flag is needed because qgetenv returns an empty
  // array both for an unset variable and for one set to nothing.
  DisplayEnvironment() {
    for (const char* name : kNames) saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
    for (const char* name : kNames) qunsetenv(name);
  }
  // An unset variable is removed again rather than set to an empty value, which a reader could
  // take as set.
  ~DisplayEnvironment() {
    for (const auto& [name, value, set] : saved_) {
      if (set) {
        qputenv(name, value);
      } else {
        qunsetenv(name);
      }
    }
  }

 private:
  // A variable that a table row sets has to be listed here; otherwise it is not restored and leaks
  // into the rows that follow.
  static constexpr const char* kNames[] = {"DISPLAY",         "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                           "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};
  std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

TEST(WindowSystemCheck, ReachesTheDisplayServerQtWouldUse) {
  QTemporaryDir directory;
  const QString live = directory.filePath("live");
  // Nothing is ever created at this path, so a connection to it must fail.
  const QString dead = directory.filePath("dead");
  const ListeningSocket server(live);
  const QString free = FreeXDisplay();
  // Kept in a named variable because the row stores only a pointer into its bytes, which must stay
  // valid until the loop ends.
  const QByteArray unreachable = QString("the X display '%1' cannot be reached").arg(free).toUtf8();
  struct {
    const char* platformArgument;
    std::vector<std::pair<const char*, QString>> environment;
    bool reachable;
    // A part of the expected reason. Each string contains the empty one, so the reachable rows
    // leave the reason unchecked.
    const char* reason;
  } cases[] = {
      {"", {}, false, "DISPLAY is not set"},
      {"offscreen", {}, true, ""},
      {"", {{"QT_QPA_PLATFORM", "minimal"}}, true, ""},
      {"xcb", {{"QT_QPA_PLATFORM", "offscreen"}}, false, "DISPLAY is not set"},  // the argument wins
      {"", {{"DISPLAY", live + ":0"}}, true, ""},
      {"", {{"DISPLAY", dead + ":0"}}, false, "cannot be reached"},
      {"", {{"DISPLAY", free}}, false, unreachable.constData()},
      {"", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"WAYLAND_DISPLAY", live}}, true, ""},
      {"",
       {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", directory.path()}, {"WAYLAND_DISPLAY", "live"}},
       true,
       ""},
      {"", {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", directory.path()}}, false, "'wayland-0'"},
      {"", {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", live}}, true, ""},
  };
  for (const auto& c : cases) {
    // Must come before the qputenv calls, and inside the loop: it is destroyed at the end of each
    // pass, so the variables of one row never reach the next.
    const DisplayEnvironment scope;
    QString what = c.platformArgument;
    for (const auto& [name, value] : c.environment) {
      qputenv(name, value.toLocal8Bit());
      what += QString(" %1=%2").arg(name, value);
    }
    // Runs once the row's variables are in place. With wayland and only XDG_RUNTIME_DIR set, for
    // example, the reason has to name 'wayland-0', the socket looked for when WAYLAND_DISPLAY is
    // missing.
    const WindowSystemCheck check = CheckWindowSystem(c.platformArgument);
    EXPECT_EQ(check.reachable, c.reachable) << what.toStdString();
    EXPECT_TRUE(check.reason.contains(c.reason)) << what.toStdString() << ": " << check.reason.toStdString();
  }
}
#endif

}  // namespace
