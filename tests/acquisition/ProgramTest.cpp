#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <random>

#include "TempDirectory.h"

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

  const Outcome none = Execute({"--read"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_TRUE(none.err.endsWith("morlu812: no box found\n")) << none.err.toStdString();
}

TEST_F(ProgramTest, CommandLineErrorsExitWithStatusTwo) {
  struct {
    QStringList arguments;
    const char* message;
  } cases[] = {
      {{"--log", "x.csv", "--interval", "fast"}, "--interval: 'fast' is not a time span"},
      {{"--log", "x.csv", "--channels", "1,9"}, "--channels: '1,9' is not a list of channels"},
      {{"--log", "x.csv", "--duration", "1h", "--count", "10"}, "--duration and --count exclude each other"},
      {{"--bogus"}, "Unknown option 'bogus'"},
  };
  for (const auto& c : cases) {
    const Outcome run = Execute(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_TRUE(run.err.startsWith(QString("morlu812: ") + c.message)) << run.err.toStdString();
    EXPECT_FALSE(std::filesystem::exists(directory / "x.csv"));
  }
}

TEST_F(ProgramTest, AFileThatCannotBeWrittenEndsTheLogWithStatusOne) {
  const Outcome full = Execute({"--log", "/dev/full", "--simulate", "--count", "3"});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_TRUE(full.err.contains("morlu812: /dev/full: the disk is full\n")) << full.err.toStdString();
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
  environment.insert("DISPLAY", "unix:97");
  process.setProcessEnvironment(environment);
  process.start(MORLU812_PROGRAM, {"--simulate", "-platform", "xcb"});
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_TRUE(process.readAllStandardError().contains("the X display 'unix:97' cannot be reached"));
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

}  // namespace
