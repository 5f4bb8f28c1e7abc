#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

#include "FreeDisplay.h"
#include "TempDirectory.h"
#include "Watchdog.h"

namespace {

struct Outcome {
  int exitCode;
  QString out;
  QString err;
};

// The real program in a fresh directory with an environment of one's choosing.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment = QProcessEnvironment::systemEnvironment();
    // No real box can match, whatever is plugged into this machine.
    environment.insert("MORLU812_USB_ID", "ffff:fffe");
    // Nor can a firmware file of this machine's.
    environment.insert("XDG_DATA_HOME", QString::fromStdString((directory / "data").string()));
    environment.insert("XDG_DATA_DIRS", QString::fromStdString((directory / "share").string()));
  }

  void Start(QProcess& process, const QStringList& arguments) const {
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(directory.Path().string()));
    process.start(MORLU812_PROGRAM, arguments);
  }

  Outcome Execute(const QStringList& arguments) const {
    QProcess process;
    Start(process, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << arguments.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
  }

  TempDirectory directory;
  QProcessEnvironment environment;
};

const QRegularExpression kRow(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z,\d+\.\d{3}(,\d\.\d{3}){8}$)");
const QString kHeader = "utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Ch6/V,Ch7/V,Ch8/V";

TEST_F(ProgramTest, ReadWithAndWithoutABox) {
  const Outcome read = Execute({"--read", "--simulate"});
  EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
  const QStringList lines = read.out.split('\n');
  ASSERT_EQ(lines.size(), 3) << read.out.toStdString();  // header, row and the last line end
  EXPECT_EQ(lines[0], kHeader);
  EXPECT_TRUE(kRow.match(lines[1]).hasMatch()) << lines[1].toStdString();
  EXPECT_TRUE(read.err.contains("Max186_a.bin")) << read.err.toStdString();  // missing, said and gone on

  const Outcome subset = Execute({"--read", "--simulate", "--channels", "6,8", "--decimal-comma"});
  EXPECT_EQ(subset.exitCode, 0);
  EXPECT_TRUE(subset.out.startsWith("utc;t/s;Ch6/V;Ch8/V\n")) << subset.out.toStdString();
  EXPECT_TRUE(subset.out.endsWith(";0,000;2,500;4,095\n")) << subset.out.toStdString();

  WriteAll(directory / "Max186_a.bin", "firmware");
  const Outcome none = Execute({"--read"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_TRUE(none.err.endsWith("morlu812: no box found\n")) << none.err.toStdString();
}

// The settings file's units: columns after the volts in --read and --log, left out with --no-units;
// an old log without them is appended to only without them.
TEST_F(ProgramTest, UnitsFromTheSettingsBesideTheVolts) {
  std::filesystem::create_directories(directory / "config");
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((directory / "config").string()));
  const auto settings = [this](const std::string& section) {
    WriteAll(directory / "config/MORLU812.INI", "[Morlu812]\nTimer1=20\n[Kanaele]\n" + section);
  };
  // Channel 6 is 2.500 V, channel 8 is 4.095 V.
  settings("Name6=Mitte\nUnit6=%\nFactor6=40\nOffset6=-50\nName8=\nUnit8=mV\nFactor8=1000\nOffset8=0\n");
  struct {
    QStringList arguments;
    QString header;
    QString rowEnd;
  } reads[] = {
      {{"--channels", "6,8"}, "utc,t/s,Ch6/V,Ch8/V,Mitte/%,Ch8/mV", ",2.500,4.095,50.00,4095"},
      {{"--channels", "8", "--decimal-comma"}, "utc;t/s;Ch8/V;Ch8/mV", ";4,095;4095"},
      {{"--channels", "1-5"}, "utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V", ""},
      {{"--channels", "6,8", "--no-units"}, "utc,t/s,Ch6/V,Ch8/V", ",2.500,4.095"},
  };
  for (const auto& c : reads) {
    const Outcome read = Execute(QStringList{"--read", "--simulate"} + c.arguments);
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QStringList lines = read.out.split('\n');
    ASSERT_EQ(lines.size(), 3) << read.out.toStdString();
    EXPECT_EQ(lines[0], c.header);
    EXPECT_TRUE(lines[1].endsWith(c.rowEnd)) << lines[1].toStdString();
  }

  const QStringList log = {"--simulate", "--channels", "6,8", "--count", "2", "--interval", "10ms"};
  const Outcome old = Execute(QStringList{"--log", "old.csv", "--no-units"} + log);
  ASSERT_EQ(old.exitCode, 0) << old.err.toStdString();
  const std::string before = ReadAll(directory / "old.csv");
  const Outcome refused = Execute(QStringList{"--log", "old.csv"} + log);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_TRUE(
      refused.err.contains("(it has no unit columns: append to it with --no-units, or log to a new file)"))
      << refused.err.toStdString();
  EXPECT_EQ(ReadAll(directory / "old.csv"), before);
  const Outcome appended = Execute(QStringList{"--log", "old.csv", "--no-units"} + log);
  EXPECT_EQ(appended.exitCode, 0) << appended.err.toStdString();
  EXPECT_EQ(QString::fromStdString(ReadAll(directory / "old.csv")).count('\n'), 5);

  const Outcome fresh = Execute(QStringList{"--log", "new.csv"} + log);
  EXPECT_EQ(fresh.exitCode, 0) << fresh.err.toStdString();
  const QStringList rows = QString::fromStdString(ReadAll(directory / "new.csv")).split('\n');
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], "utc,t/s,Ch6/V,Ch8/V,Mitte/%,Ch8/mV");
  EXPECT_TRUE(rows[2].endsWith(",2.500,4.095,50.00,4095")) << rows[2].toStdString();

  // A damaged section: no unit columns, and said once.
  settings("Name6=Mitte\nUnit6=%\nFactor6=0\nOffset6=-50\n");
  const Outcome damaged = Execute({"--read", "--simulate", "--channels", "6"});
  EXPECT_EQ(damaged.exitCode, 0);
  EXPECT_TRUE(damaged.out.startsWith("utc,t/s,Ch6/V\n")) << damaged.out.toStdString();
  EXPECT_EQ(damaged.err.count("Channel 6, Factor: the factor must not be 0"), 1) << damaged.err.toStdString();
}

// The settings file's math channels: columns after the units in --read and --log, each with its unit
// and its inputs' decimals, a gap an empty field; left out with --no-math. A log with a gap in its
// last row is appended to.
TEST_F(ProgramTest, MathChannelsAfterTheUnits) {
  std::filesystem::create_directories(directory / "config");
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((directory / "config").string()));
  // Channel 6 is 2.500 V, 50 % in its unit, which its name and Ch6 stand for; channel 8 is 4.095 V.
  WriteAll(directory / "config/MORLU812.INI",
           "[Kanaele]\nName6=Mitte\nUnit6=%\nFactor6=40\nOffset6=-50\n"
           "[Rechenkanaele]\nName1=Spanne\nUnit1=V\nExpression1=Ch8 − Ch6\n"
           "Name2=Halbe Mitte\nUnit2=%\nExpression2=Mitte / 2\nName3=Lücke\nUnit3=\nExpression3=1 / (Mitte - "
           "50)\n");
  struct {
    QStringList arguments;
    QString header;
    QString rowEnd;
  } reads[] = {
      {{"--channels", "6,8"},
       "utc,t/s,Ch6/V,Ch8/V,Mitte/%,Spanne/V,Halbe Mitte/%,Lücke",
       ",2.500,4.095,50.00,-45.905,25.00,"},
      {{"--channels", "8", "--decimal-comma", "--no-units"},
       "utc;t/s;Ch8/V;Spanne/V;Halbe Mitte/%;Lücke",
       ";4,095;-45,905;25,00;"},
      {{"--channels", "6,8", "--no-math"}, "utc,t/s,Ch6/V,Ch8/V,Mitte/%", ",2.500,4.095,50.00"},
  };
  for (const auto& c : reads) {
    const Outcome read = Execute(QStringList{"--read", "--simulate"} + c.arguments);
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(read.err.count("Rechenkanal"), 0) << read.err.toStdString();
    const QStringList lines = read.out.split('\n');
    ASSERT_EQ(lines.size(), 3) << read.out.toStdString();
    EXPECT_EQ(lines[0], c.header);
    EXPECT_TRUE(lines[1].endsWith(c.rowEnd)) << lines[1].toStdString();
  }

  const QStringList log = {"--log",   "math.csv", "--simulate", "--channels", "6",
                           "--count", "2",        "--interval", "10ms"};
  ASSERT_EQ(Execute(log).exitCode, 0);
  const Outcome appended = Execute(log);
  EXPECT_EQ(appended.exitCode, 0) << appended.err.toStdString();
  const QStringList rows = QString::fromStdString(ReadAll(directory / "math.csv")).split('\n');
  ASSERT_EQ(rows.size(), 6);
  EXPECT_EQ(rows[0], "utc,t/s,Ch6/V,Mitte/%,Spanne/V,Halbe Mitte/%,Lücke");
  EXPECT_TRUE(rows[4].endsWith(",2.500,50.00,-45.905,25.00,")) << rows[4].toStdString();
}

// A settings file of another kind than the program writes: one from Windows is read in its code page
// (said once) or as UTF-16 by its byte order mark, and the header has °C in UTF-8, exactly; what is no
// file, or far too large to be one, is refused unread. The command line says so in English, whatever
// the language of the environment.
TEST_F(ProgramTest, SettingsFilesOfOtherKindsAreReadOrRefusedInEnglish) {
  std::filesystem::create_directories(directory / "config");
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((directory / "config").string()));
  const std::filesystem::path path = directory / "config/MORLU812.INI";
  const std::string section =
      "[Kanaele]\r\nName1=Vorlauf\r\nUnit1=\xB0"
      "C\r\nFactor1=100\r\nOffset1=0\r\n";
  std::string utf16 = "\xFF\xFE";  // the same text as UTF-16LE with its byte order mark
  for (const QChar c : QString::fromLatin1(section))
    utf16 += {char(c.unicode() & 0xFF), char(c.unicode() >> 8)};
  const QString units = "utc,t/s,Ch1/V,Vorlauf/\u00B0C";
  const QString volts = "utc,t/s,Ch1/V";
  const QString name = QString::fromStdString(path.string());
  struct {
    const char* kind;
    std::function<void()> make;
    QString header;
    QString said;  // on standard error, once; nothing when empty
  } cases[] = {
      {"Windows-1252", [&] { WriteAll(path, section); }, units,
       "morlu812: settings file " + name +
           " is not UTF-8 and is read as Windows-1252, as a Windows editor saves it.\n"},
      {"UTF-16", [&] { WriteAll(path, utf16); }, units, ""},
      {"directory", [&] { std::filesystem::create_directory(path); }, volts,
       "morlu812: settings file " + name + " is not a file but a directory; the defaults apply.\n"},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, volts,
       "morlu812: settings file " + name + " is not a file but a named pipe (FIFO); the defaults apply.\n"},
      {"4 GiB, sparse",
       [&] { std::filesystem::resize_file((WriteAll(path, ""), path), std::uintmax_t(4) << 30); }, volts,
       "morlu812: settings file " + name +
           " is too large: 4294967296 bytes, a settings file has at most 1048576; the defaults apply.\n"},
  };
  for (const auto& c : cases) {
    for (const char* lang : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
      SCOPED_TRACE(std::string(c.kind) + " under LANG=" + lang);
      std::filesystem::remove_all(path);
      c.make();
      environment.insert("LANG", lang);
      const Outcome read = Execute({"--read", "--simulate", "--channels", "1"});
      EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
      EXPECT_EQ(read.out.section('\n', 0, 0), c.header);
      EXPECT_EQ(read.err.count("morlu812: settings file"), c.said.isEmpty() ? 0 : 1)
          << read.err.toStdString();
      EXPECT_TRUE(read.err.contains(c.said)) << read.err.toStdString();
    }
  }
}

// An auth file is read only when it is a regular file: a FIFO in its place held the start for ever,
// deaf to SIGTERM and SIGINT, waiting for a writer.
TEST_F(ProgramTest, AuthFilesThatAreNoFilesAreRefusedAtOnce) {
  const Watchdog watchdog(30);
  const std::filesystem::path fifo = directory / "secret.auth";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const QString name = QString::fromStdString(fifo.string());
  for (const QStringList& arguments :
       {QStringList{"--mqtt", "mqtt://127.0.0.1:1/lab", "--mqtt-auth", name},
        QStringList{"--influx", "http://127.0.0.1:1/write?db=lab", "--influx-auth", name}}) {
    const Outcome started = Execute(arguments + QStringList{"--simulate"});
    EXPECT_EQ(started.exitCode, 1) << arguments.join(' ').toStdString();
    EXPECT_TRUE(started.err.contains("morlu812: " + arguments[2] + ": " + name +
                                     ": is no file but a named pipe (FIFO)\n"))
        << started.err.toStdString();
  }
}

// A server that takes the connection and never answers: a stop while the log waits for its first
// answer ends the log then, with its summary, instead of after the wait's limit as a failure; without
// a stop the limit ends it, and the message says the server was reached but did not answer.
TEST_F(ProgramTest, AServerThatNeverAnswersEndsTheLogAtAStopOrAtTheLimit) {
  const Watchdog watchdog(50);
  for (const bool stop : {true, false})
    for (const char* url : {"mqtt://127.0.0.1:%1/lab", "http://127.0.0.1:%1/write?db=lab"}) {
      SCOPED_TRACE(std::string(url) + (stop ? " stopped" : " not stopped"));
      const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t length = sizeof address;
      ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      ASSERT_EQ(::listen(silent, 4), 0);
      ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
      const QString option = QString(url).startsWith("mqtt") ? "--mqtt" : "--influx";
      QProcess process;
      Start(process, {option, QString(url).arg(ntohs(address.sin_port)), "--simulate"});
      pollfd connecting{silent, POLLIN, 0};
      ASSERT_EQ(::poll(&connecting, 1, 10000), 1);  // the program connected and waits for the answer
      QElapsedTimer stopped;
      stopped.start();
      if (stop) ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
      ASSERT_TRUE(process.waitForFinished(10000));
      ::close(silent);
      const QString err = QString::fromLocal8Bit(process.readAllStandardError());
      // Nor a warning of Qt's about the answer given up (reading an aborted reply).
      for (const QString& line : err.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith("morlu812: ")) << err.toStdString();
      if (!stop) {
        EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
        const QString said = QString("morlu812: %1: the %2 at 127.0.0.1:%3 did not answer within 5 s\n")
                                 .arg(option, option == "--mqtt" ? "broker" : "server")
                                 .arg(ntohs(address.sin_port));
        EXPECT_TRUE(err.endsWith(said)) << err.toStdString();
        continue;
      }
      // The wait's limit is 5 s: the log ends at the stop, not at the limit.
      EXPECT_LT(stopped.elapsed(), 4000);
      EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
      EXPECT_TRUE(err.endsWith("morlu812: 0 rows in 0.000 s, 0 missed ticks, 0 absences\n"))
          << err.toStdString();
      EXPECT_FALSE(err.contains(option + ":")) << err.toStdString();  // no failure of the output said
    }
}

// What the program refuses to do, and how it says so: status 2 for the command line, 1 for what is
// missing to run; nothing is written either way.
TEST_F(ProgramTest, RefusalsSayWhy) {
  const std::string places = (directory / "Max186_a.bin").string() + ", " +
                             (directory / "data/morlu812/Max186_a.bin").string() + ", " +
                             (directory / "share/morlu812/Max186_a.bin").string() + ")";
  struct {
    QStringList arguments;
    int status;
    std::string message;
  } cases[] = {
      {{"--log", "x.csv", "--interval", "fast"}, 2, "--interval: 'fast' is not a time span"},
      {{"--log", "x.csv", "--channels", "1,9"}, 2, "--channels: '1,9' is not a list of channels"},
      {{"--log", "x.csv", "--duration", "1h", "--count", "10"},
       2,
       "--duration and --count exclude each other"},
      {{"--log", "--simulate"},
       2,
       "--log: FILE is missing ('--simulate' is an option; ./--simulate names a file"},
      {{"--bogus"}, 2, "Unknown option 'bogus'"},
      {{"--log", "x.csv"},
       1,
       "Max186_a.bin not found (looked for " + places +
           "; --log needs the box's firmware (--firmware FILE names it)\n"},
      {{"--read"}, 1, "Max186_a.bin not found (looked for " + places + "; --read needs the box's firmware"},
      {{"--log", "x.csv", "--firmware", "y.bin"}, 1, "y.bin not found; --log needs the box's firmware"},
  };
  for (const auto& c : cases) {
    const Outcome run = Execute(c.arguments);
    EXPECT_EQ(run.exitCode, c.status) << c.message;
    EXPECT_TRUE(run.err.startsWith(QString::fromStdString("morlu812: " + c.message)))
        << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(directory / "x.csv"));
    EXPECT_FALSE(std::filesystem::exists(directory / "--simulate"));
  }
}

TEST_F(ProgramTest, AFileThatCannotBeWrittenEndsTheLogWithStatusOne) {
  const Outcome full = Execute({"--log", "/dev/full", "--simulate", "--count", "3"});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_TRUE(full.err.contains("morlu812: /dev/full: the disk is full\n")) << full.err.toStdString();
}

// Reads the program's standard error until it holds text, for at most the time given.
bool WaitForError(QProcess& process, QString& err, const QString& text, int milliseconds = 10000) {
  QElapsedTimer waited;
  waited.start();
  while (!err.contains(text)) {
    if (waited.elapsed() > milliseconds) return false;
    process.waitForReadyRead(50);
    err += QString::fromLocal8Bit(process.readAllStandardError());
  }
  return true;
}

// A reader that leaves, one that stalls, and a FIFO that nobody reads: each ends the log with a
// clear message (SIGTERM still ends a stalled one at once), never with a hang or a silent SIGPIPE.
TEST_F(ProgramTest, PipesThatCloseOrStallEndTheLog) {
  const Watchdog watchdog(50);
  const std::string fifo = (directory / "rows.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  const Outcome unread = Execute({"--log", QString::fromStdString(fifo), "--simulate"});
  EXPECT_EQ(unread.exitCode, 1);
  EXPECT_TRUE(unread.err.contains(QString::fromStdString(fifo) + ": a named pipe (FIFO) that nobody reads"))
      << unread.err.toStdString();

  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "--log FIFO" : "--log - into a pipe");
    const QString name = named ? QString::fromStdString(fifo) : "standard output";
    // The reader takes the header and three rows, then leaves, as head -4 does.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    QProcess process;
    if (!named) process.setStandardOutputFile(QString::fromStdString(fifo));
    Start(process, {"--log", named ? QString::fromStdString(fifo) : "-", "--simulate", "--interval", "20ms"});
    ASSERT_TRUE(process.waitForStarted());
    std::string taken;
    char buffer[256];
    QElapsedTimer waited;
    waited.start();
    while (std::count(taken.begin(), taken.end(), '\n') < 4 && waited.elapsed() < 10000) {
      const ssize_t got = ::read(reader, buffer, sizeof buffer);
      if (got > 0) taken.append(buffer, static_cast<std::size_t>(got));
      QThread::msleep(5);
    }
    ::close(reader);
    EXPECT_TRUE(taken.starts_with(kHeader.toStdString() + "\n")) << taken;
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(err.contains(name + ": its reader has gone (the pipe was closed)\n")) << err.toStdString();
    EXPECT_TRUE(err.contains(" rows in ") && err.contains(" s to " + name + ", ")) << err.toStdString();
  }

  // A reader that reads nothing: the pipe fills, the ticks count as missed, and SIGTERM ends the log.
  const int stalled = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(stalled, 0);
  QProcess process;
  process.setStandardOutputFile(QString::fromStdString(fifo));
  Start(process, {"--log", "-", "--simulate", "--interval", "1ms"});
  ASSERT_TRUE(process.waitForStarted());
  QString err;
  EXPECT_TRUE(WaitForError(process, err, "standard output takes no rows (a stalled reader?)"))
      << err.toStdString();
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
  EXPECT_TRUE(process.waitForFinished(3000));
  ::close(stalled);
  err += QString::fromLocal8Bit(process.readAllStandardError());
  EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(
      err.contains(QRegularExpression(R"(rows in \d+\.\d{3} s to standard output, [1-9]\d* missed ticks)")))
      << err.toStdString();
}

// A second logger on the file is refused while the first runs, and told who holds it.
TEST_F(ProgramTest, ASecondLoggerOnTheFileIsRefused) {
  const std::string path = (directory / "log.csv").string();
  QProcess first;
  Start(first, {"--log", QString::fromStdString(path), "--simulate", "--interval", "10ms"});
  ASSERT_TRUE(first.waitForStarted());
  QElapsedTimer started;
  started.start();
  while (ReadAll(path).find('\n') == ReadAll(path).rfind('\n')) {  // until a row follows the header
    ASSERT_LT(started.elapsed(), 10000) << "no row within 10 s";
    QThread::msleep(5);
  }
  const Outcome second = Execute({"--log", QString::fromStdString(path), "--simulate"});
  const qint64 firstPid = first.processId();
  first.terminate();
  EXPECT_TRUE(first.waitForFinished(5000));
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_TRUE(second.err.contains("morlu812: " + QString::fromStdString(path) +
                                  " is being logged by morlu812 (pid " + QString::number(firstPid)))
      << second.err.toStdString();
  // Its rows went nowhere: the file holds one header and the first logger's rows.
  EXPECT_EQ(QString::fromStdString(ReadAll(path)).count(kHeader), 1);
}

// SIGHUP and SIGTERM that come while the program is still starting wait for the log, which ends with
// its summary, instead of ending the program without one. The log goes into a FIFO kept full here,
// so that the program's start waits at its header until both signals have come: they fall within
// it however late either process runs.
TEST_F(ProgramTest, SignalsWhileStartingEndTheLogWithItsSummary) {
  const std::string fifo = (directory / "log.csv").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Its reader, which is its writer too: filled to the last byte, the program finds a reader and no
  // room.
  const int pipe = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(pipe, 0);
  const std::string page(4096, 'x');
  while (::write(pipe, page.data(), page.size()) > 0) {
  }
  while (::write(pipe, page.data(), 1) > 0) {
  }
  QProcess process;
  Start(process, {"--log", "log.csv", "--simulate"});
  ASSERT_TRUE(process.waitForStarted());
  const auto pid = static_cast<pid_t>(process.processId());
  const auto statusLine = [pid](const char* name) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return std::uint64_t{0};
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf(name);
    if (at < 0) return std::uint64_t{0};
    const qsizetype from = at + qsizetype(std::strlen(name));
    return std::uint64_t{text.mid(from, text.indexOf('\n', at) - from).trimmed().toULongLong(nullptr, 16)};
  };
  // The program's first step holds SIGTERM (signal 15, bit 14 of the mask) back; sent from then on.
  const Watchdog watchdog(30);
  while (!((statusLine("SigBlk:") >> 14) & 1)) QThread::usleep(100);
  ::kill(pid, SIGHUP);
  ::kill(pid, SIGTERM);
  // Both wait, held back, while the program waits for room for its header.
  EXPECT_EQ(statusLine("ShdPnd:") & ((1u << (SIGHUP - 1)) | (1u << (SIGTERM - 1))),
            (1u << (SIGHUP - 1)) | (1u << (SIGTERM - 1)));
  std::array<char, 65536> drained;
  while (!process.waitForFinished(10))
    while (::read(pipe, drained.data(), drained.size()) > 0) {
    }
  ::close(pipe);
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  const QString err = QString::fromLocal8Bit(process.readAllStandardError());
  EXPECT_TRUE(err.contains(QRegularExpression(R"(morlu812: \d+ rows? in \d+\.\d{3} s to log\.csv, )")))
      << err.toStdString();
}

// The real program, started without any window system.

Outcome RunWithoutDisplay(const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
    environment.remove(name);
  environment.insert("XDG_SESSION_TYPE", "tty");
  process.setProcessEnvironment(environment);
  process.start(MORLU812_PROGRAM, arguments);
  EXPECT_TRUE(process.waitForFinished(10000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardOutput()),
          QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(ProgramStart, WithoutDisplayOptionsAreCheckedFirstThenTheWindowSystem) {
  const Outcome bogus = RunWithoutDisplay({"--bogus"});
  EXPECT_EQ(bogus.exitCode, 2);
  EXPECT_TRUE(bogus.err.contains("Unknown option 'bogus'")) << bogus.err.toStdString();

  const Outcome window = RunWithoutDisplay({"--simulate"});
  EXPECT_EQ(window.exitCode, 1);
  EXPECT_EQ(window.err.count('\n'), 1) << window.err.toStdString();
  EXPECT_TRUE(window.err.contains("DISPLAY is not set")) << window.err.toStdString();
  EXPECT_TRUE(window.err.contains("--read") && window.err.contains("--log")) << window.err.toStdString();

  const Outcome help = RunWithoutDisplay({"--help"});
  EXPECT_EQ(help.exitCode, 0);

  // A display that is named but not there counts as none.
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  const QString free = FreeXDisplay();
  environment.insert("DISPLAY", free);
  process.setProcessEnvironment(environment);
  process.start(MORLU812_PROGRAM, {"--simulate", "-platform", "xcb"});
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_TRUE(process.readAllStandardError().contains(
      QString("the X display '%1' cannot be reached").arg(free).toUtf8()));
}

TEST(ProgramStart, AnOffscreenPlatformNeedsNoDisplay) {
  // Without a window system to reach, -platform offscreen still opens the window; the program is
  // stopped once it runs.
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("QT_QPA_PLATFORM");
  process.setProcessEnvironment(environment);
  process.start(MORLU812_PROGRAM, {"--simulate", "-platform", "offscreen"});
  ASSERT_TRUE(process.waitForStarted());
  EXPECT_FALSE(process.waitForFinished(1500)) << process.readAllStandardError().toStdString();
  process.terminate();
  process.waitForFinished(5000);
}

// Logs at 10 ms into one file and is killed with SIGKILL at random moments; each time the file
// must hold its header and whole rows, at most one torn row at its end, and the next run must go on
// appending after cutting that row off.
TEST_F(ProgramTest, SurvivesBeingKilledAtRandomMoments) {
  const std::string path = (directory / "log.csv").string();
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> lifetime(0, 300);  // ms of logging before the kill
  const auto size = [&path] {
    std::error_code missing;
    const std::uintmax_t bytes = std::filesystem::file_size(path, missing);
    return missing ? 0 : bytes;
  };
  qsizetype rowsBefore = 0;
  for (int kill = 0; kill < 5; ++kill) {
    QProcess process;
    // The first run's first row comes after its header.
    const std::uintmax_t sizeBefore = kill == 0 ? static_cast<std::uintmax_t>(kHeader.size() + 1) : size();
    Start(process, {"--log", QString::fromStdString(path), "--interval", "10ms", "--simulate"});
    ASSERT_TRUE(process.waitForStarted());
    // The moment counts from the first row of this run, however long the start took.
    QElapsedTimer started;
    started.start();
    while (size() <= sizeBefore) {
      ASSERT_LT(started.elapsed(), 10000) << "no row within 10 s";
      QThread::msleep(2);
    }
    const int wait = lifetime(random);
    EXPECT_FALSE(process.waitForFinished(wait));
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    ASSERT_TRUE(process.waitForFinished(5000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());

    const std::string text = ReadAll(path);
    const bool torn = !text.empty() && text.back() != '\n';
    // A torn row left by the run before this one was cut off and said so.
    if (kill > 0) {
      EXPECT_EQ(err.contains("cut off a torn last line"), torn) << err.toStdString();
    }
    QStringList lines = QString::fromStdString(text).split('\n');
    lines.removeLast();  // after the last line end: empty, or the torn row
    ASSERT_FALSE(lines.isEmpty()) << "killed after " << wait << " ms";
    EXPECT_EQ(lines[0], kHeader);
    for (qsizetype i = 1; i < lines.size(); ++i)
      ASSERT_TRUE(kRow.match(lines[i]).hasMatch()) << lines[i].toStdString();
    EXPECT_EQ(lines.count(kHeader), 1);
    EXPECT_GT(lines.size() - 1, rowsBefore) << "killed after " << wait << " ms";
    rowsBefore = lines.size() - 1;
  }

  // A torn row as a crash within a write would leave it: cut off once, then whole rows go on.
  WriteAll(path, ReadAll(path) + "2026-12-15T21:3");
  const Outcome last =
      Execute({"--log", QString::fromStdString(path), "--interval", "10ms", "--count", "3", "--simulate"});
  EXPECT_EQ(last.exitCode, 0);
  EXPECT_TRUE(last.err.contains("cut off a torn last line of 15 bytes")) << last.err.toStdString();
  QStringList lines = QString::fromStdString(ReadAll(path)).split('\n');
  EXPECT_EQ(lines.takeLast(), "");
  EXPECT_EQ(lines.size() - 1, rowsBefore + 3);
  for (qsizetype i = 1; i < lines.size(); ++i)
    EXPECT_TRUE(kRow.match(lines[i]).hasMatch()) << lines[i].toStdString();
}

// A test that blocks is ended by its watchdog; the programs it started must not run on after it
// (a log would go on writing, servers would keep their ports).
TEST(WatchdogTest, AStepThatBlocksTakesTheProgramsItStartedAlong) {
  int pids[2];
  ASSERT_EQ(::pipe(pids), 0);
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");  // a fork, so that the pipe stays the same
  // Starts a program, then blocks for longer than its watchdog allows.
  const auto blocked = [&pids] {
    const Watchdog watchdog(1);
    // With none of the death test's files, whose pipe would otherwise wait for it.
    const pid_t child = ::fork();
    if (child == 0) {
      for (int fd = 0; fd < 1024; ++fd) ::close(fd);
      ::execlp("sleep", "sleep", "60", nullptr);
      std::_Exit(127);
    }
    [[maybe_unused]] const ssize_t written = ::write(pids[1], &child, sizeof child);
    ::sleep(10);
    std::_Exit(0);
  };
  EXPECT_EXIT(blocked(), ::testing::ExitedWithCode(1), "Watchdog");
  GTEST_FLAG_SET(death_test_style, style);
  pid_t child = 0;
  ASSERT_EQ(::read(pids[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
  ::close(pids[0]);
  ::close(pids[1]);
  // Gone, or a zombie that its new parent has not reaped yet.
  const auto ended = [child] {
    QFile stat(QString("/proc/%1/stat").arg(child));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
  };
  QElapsedTimer waited;
  waited.start();
  while (!ended() && waited.elapsed() < 5000) QThread::msleep(20);
  EXPECT_TRUE(ended());
  ::kill(child, SIGKILL);
}

// The rows of a capture file after its header, each split into its fields.
std::vector<QStringList> CaptureRows(const std::filesystem::path& path) {
  QStringList lines = QString::fromStdString(ReadAll(path)).split('\n');
  EXPECT_EQ(lines.takeFirst(), kHeader);
  EXPECT_EQ(lines.takeLast(), "");
  std::vector<QStringList> rows;
  for (const QString& line : lines) {
    EXPECT_TRUE(kRow.match(line).hasMatch()) << line.toStdString();
    rows.push_back(line.split(','));
  }
  return rows;
}

// Channel 4 of the simulated box steps from 1 V up to 3 V once every 2 s: each step starts a capture
// of its own file, the pre-trigger rows at 1 V first, then the trigger row and the post-trigger time's
// rows, exactly by the rows' times. Channel 7's noise of 20 mV either way never fires twice past a
// hysteresis of 21 mV.
TEST_F(ProgramTest, TriggeredCapturesGoIntoNumberedFiles) {
  WriteAll(directory / "cap-1.csv", "someone else's\n");  // a series goes on after the files there are
  const Outcome run = Execute({"--log", "cap.csv", "--simulate", "--interval", "10ms", "--duration", "4500ms",
                               "--trigger", "Ch4>2", "--pre", "50ms", "--post", "200ms", "--rearm"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_FALSE(std::filesystem::exists(directory / "cap.csv"));
  EXPECT_EQ(ReadAll(directory / "cap-1.csv"), "someone else's\n");
  const QRegularExpression summary(
      R"(, (\d) captures \(cap-2\.csv, cap-3\.csv(, cap-4\.csv)?\), \d+ missed tick)");
  const QRegularExpressionMatch said = summary.match(run.err);
  ASSERT_TRUE(said.hasMatch()) << run.err.toStdString();
  const int captures = said.captured(1).toInt();
  for (int number = 2; number < 2 + captures; ++number) {
    SCOPED_TRACE(number);
    const std::vector<QStringList> rows = CaptureRows(directory / ("cap-" + std::to_string(number) + ".csv"));
    const auto trigger =
        std::find_if(rows.begin(), rows.end(), [](const QStringList& row) { return row[5] == "3.000"; });
    ASSERT_NE(trigger, rows.end());
    const auto pre = trigger - rows.begin();
    // The first step may come before 50 ms of rows, even on the first row; later ones have about five.
    if (number > 2) {
      EXPECT_GE(pre, 3);  // five, but for a tick missed on a busy machine
    }
    for (auto row = rows.begin(); row != rows.end(); ++row)
      EXPECT_EQ((*row)[5], row < trigger ? "1.000" : "3.000");
    // By the rows' times, as written to the millisecond: 50 ms before the trigger row, 200 ms after.
    const double triggeredAt = (*trigger)[1].toDouble();
    EXPECT_GE(rows.front()[1].toDouble(), triggeredAt - 0.0505);
    EXPECT_LT(rows.back()[1].toDouble(), triggeredAt + 0.2005);
    if (number < 1 + captures) {
      EXPECT_GE(rows.end() - trigger, 18);
    }
  }

  const Outcome noise = Execute({"--log", "noise.csv", "--simulate", "--interval", "10ms", "--duration", "3s",
                                 "--trigger", "Ch7>1 hyst=0.021", "--post", "40ms", "--rearm"});
  ASSERT_EQ(noise.exitCode, 0) << noise.err.toStdString();
  EXPECT_TRUE(noise.err.contains(", 1 capture (noise-1.csv), ")) << noise.err.toStdString();
  const std::vector<QStringList> rows = CaptureRows(directory / "noise-1.csv");
  ASSERT_GE(rows.size(), 3u);  // 40 ms of rows at 10 ms, by their times as read
  ASSERT_LE(rows.size(), 5u);
  EXPECT_GE(rows.front()[8].toDouble(), 1.0);
}

// A condition may name a channel as the settings file does, and is judged in its unit; a bad one is a
// bad command line, and so is what a trigger needs but lacks.
TEST_F(ProgramTest, TriggerConditionsAndTheirRefusals) {
  std::filesystem::create_directories(directory / "config");
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((directory / "config").string()));
  // Channel 6 is 2.500 V: 50 %; the math channel Summe 2.500 + 4.095 V.
  WriteAll(directory / "config/MORLU812.INI",
           "[Kanaele]\nName6=Mitte\nUnit6=%\nFactor6=40\nOffset6=-50\n"
           "[Rechenkanaele]\nName1=Summe\nUnit1=V\nExpression1=Ch8 + Mitte / 20\n");
  const QStringList log = {"--simulate", "--interval", "10ms", "--count", "5", "--log"};
  const Outcome met = Execute(log + QStringList{"m.csv", "--trigger", "mitte>50"});
  EXPECT_EQ(met.exitCode, 0) << met.err.toStdString();
  EXPECT_TRUE(met.err.contains("5 rows in ")) << met.err.toStdString();
  const QString captured = QString::fromStdString(ReadAll(directory / "m-1.csv"));
  EXPECT_TRUE(captured.startsWith(kHeader + ",Mitte/%,Summe/V\n")) << captured.toStdString();
  EXPECT_EQ(captured.count(",2.500,"), 5);
  EXPECT_EQ(captured.count(",50.00,6.595\n"), 5);
  const Outcome unmet = Execute(log + QStringList{"u.csv", "--trigger", "Mitte>50.01"});
  EXPECT_EQ(unmet.exitCode, 0) << unmet.err.toStdString();
  EXPECT_TRUE(unmet.err.contains(", 0 captures, 0 missed ticks")) << unmet.err.toStdString();
  EXPECT_FALSE(std::filesystem::exists(directory / "u-1.csv"));

  const Outcome summed = Execute(log + QStringList{"s.csv", "--trigger", "Summe<6.6"});
  EXPECT_TRUE(summed.err.contains(", 1 capture (s-1.csv), ")) << summed.err.toStdString();
  const Outcome unsummed = Execute(log + QStringList{"t.csv", "--trigger", "Summe<6.59"});
  EXPECT_TRUE(unsummed.err.contains(", 0 captures, ")) << unsummed.err.toStdString();

  struct {
    QStringList arguments;
    std::string message;
  } cases[] = {
      {{"x.csv", "--trigger", "Ch10>1"},
       "--trigger: 'Ch10>1': there is no channel 'Ch10' (the channels are Ch1, Ch2, Ch3, Ch4, Ch5, Ch6 "
       "(Mitte), Ch7, Ch8, Ch9 (Summe))\n"},
      {{"x.csv", "--trigger", "Ch1>1", "--until", "Ch1 between 1 and 2"},
       "--until: 'Ch1 between 1 and 2': expected"},
      {{"-", "--trigger", "Ch1>1"}, "--trigger needs --log FILE: each capture is a file beside it"},
      {{"x.csv", "--pre", "1s"}, "--pre needs --trigger"},
      {{"x.csv", "--trigger", "Ch1>1", "--rearm"}, "--rearm needs --post or --until"},
      {{"x.csv", "--trigger", "Ch1>1", "--post", "0"}, "--post: '0' is too short (at least 1 ms)"},
  };
  const Outcome windowed = Execute({"--simulate", "--trigger", "Ch1>1"});  // not for the window alone
  EXPECT_EQ(windowed.exitCode, 2);
  EXPECT_TRUE(windowed.err.startsWith("morlu812: --trigger needs --log\n")) << windowed.err.toStdString();
  for (const auto& c : cases) {
    const Outcome run = Execute(log + c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_TRUE(run.err.contains(QString::fromStdString("morlu812: " + c.message))) << run.err.toStdString();
    EXPECT_FALSE(std::filesystem::exists(directory / "x.csv"));
    EXPECT_FALSE(std::filesystem::exists(directory / "x-1.csv"));
  }
}

}  // namespace
