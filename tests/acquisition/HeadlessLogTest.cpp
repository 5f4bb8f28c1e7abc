#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "HeadlessLog.h"
#include "SimulatedBox.h"
#include "TempDirectory.h"
#include "Watchdog.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// A row of all eight channels as the log writes it.
const QRegularExpression kRow(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z,\d+\.\d{3}(,\d\.\d{3}){8}$)");
constexpr char kHeader[] = "utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Ch6/V,Ch7/V,Ch8/V";

// The log's t/s column.
std::vector<double> Seconds(const std::vector<std::string>& rows) {
  std::vector<double> seconds;
  for (const std::string& row : rows) seconds.push_back(std::stod(row.substr(row.find(',') + 1)));
  return seconds;
}

// A link over a simulated box, as at program start, with the log's messages caught in memory and
// quick presence steps.
class HeadlessLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteAll(directory / "Max186_a.bin", "firmware");
    link.SetFirmwarePlaces({directory / "Max186_a.bin"});
    link.SetMessageSink(
        [this](const std::string& message, const std::string&) { deviceMessages += message + '\n'; });
    box->Attach();
    err = open_memstream(&errText, &errSize);
    settings.path = (directory / "log.csv").string();
    settings.interval = 10ms;
  }
  void TearDown() override {
    std::fclose(err);
    std::free(errText);
  }

  int RunLog(std::chrono::milliseconds stallLimit = 10s) {
    HeadlessLog log(settings, link, err,
                    {.presencePeriod = 50ms, .settle = 20ms, .stallLimit = stallLimit, .followPeriod = 50ms});
    const int status = log.Run();
    absences = log.Absences();
    missed = log.Scheduler().Missed();
    rows = log.Scheduler().Rows();
    return status;
  }
  std::string Messages() {
    std::fflush(err);
    return std::string(errText, errSize);
  }
  std::vector<std::string> FileLines(const std::string& name = "log.csv") {
    return Lines(ReadAll(directory / name));
  }

  TempDirectory directory;
  std::shared_ptr<SimulatedBox> box = std::make_shared<SimulatedBox>();
  BoxLink link{box};
  LogSettings settings;
  std::string deviceMessages;
  std::FILE* err = nullptr;
  char* errText = nullptr;
  std::size_t errSize = 0;
  int absences = 0;
  std::int64_t missed = 0;
  std::int64_t rows = 0;
};

TEST_F(HeadlessLogTest, TheBoxLeavesAndComesBackInTheMiddle) {
  settings.duration = 1200ms;
  QTimer::singleShot(400, [this] { box->Detach(); });
  QTimer::singleShot(700, [this] { box->Attach(); });
  ASSERT_EQ(RunLog(), 0);

  const std::vector<std::string> lines = FileLines();
  ASSERT_GT(lines.size(), 40u);
  EXPECT_EQ(lines[0], kHeader);
  const std::vector<std::string> rows(lines.begin() + 1, lines.end());
  for (const std::string& row : rows) {
    ASSERT_TRUE(kRow.match(QString::fromStdString(row)).hasMatch()) << row;
    // Channel 8 is 4.095 V throughout: a reading of the absent box would have been written as zeros.
    EXPECT_EQ(row.substr(row.size() - 5), "4.095") << row;
  }
  // The absence shows as one gap of about its length, rows on both sides of it.
  const std::vector<double> seconds = Seconds(rows);
  double widest = 0;
  for (std::size_t i = 1; i < seconds.size(); ++i) widest = std::max(widest, seconds[i] - seconds[i - 1]);
  EXPECT_GT(widest, 0.25);
  EXPECT_LT(widest, 1.0);  // generous: a loaded machine delays the timers
  EXPECT_GT(seconds.back(), 1.1);

  const std::string messages = Messages();
  EXPECT_NE(messages.find("the box is gone"), std::string::npos) << messages;
  EXPECT_NE(messages.find("the box is back, firmware sent again"), std::string::npos) << messages;
  EXPECT_TRUE(box->CpuRunning());  // the firmware download released the 8051 after the return
  EXPECT_EQ(absences, 1);
  EXPECT_NE(messages.find(std::to_string(rows.size()) + " rows in "), std::string::npos) << messages;
  EXPECT_NE(messages.find(", 1 absence ("), std::string::npos) << messages;
}

TEST_F(HeadlessLogTest, WaitsForABoxThatIsNotThereYet) {
  box->Detach();
  settings.count = 5;
  QTimer::singleShot(300, [this] { box->Attach(); });
  ASSERT_EQ(RunLog(), 0);
  EXPECT_EQ(FileLines().size(), 6u);
  const std::string messages = Messages();
  EXPECT_EQ(messages.rfind("morlu812: waiting for the box\n", 0), 0u) << messages;
  EXPECT_NE(messages.find("the box is there, firmware sent"), std::string::npos) << messages;
  EXPECT_NE(messages.find("5 rows in "), std::string::npos) << messages;
}

// The summary ends with each logged channel's least, greatest and mean value over the rows written,
// in the order they were asked for.
TEST_F(HeadlessLogTest, TheSummaryGivesEachLoggedChannelsFigures) {
  settings.channels = {8, 3};
  settings.count = 40;
  ASSERT_EQ(RunLog(), 0);
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 41u);
  long least = 1 << 20, greatest = -1, sum = 0;  // in millivolts
  for (std::size_t k = 1; k < lines.size(); ++k) {
    // Channel 3, the triangle.
    const long millivolts = std::lround(std::stod(lines[k].substr(lines[k].rfind(',') + 1)) * 1000);
    least = std::min(least, millivolts);
    greatest = std::max(greatest, millivolts);
    sum += millivolts;
  }
  ASSERT_LT(least, greatest);
  char channel3[128];
  std::snprintf(channel3, sizeof channel3, "channel 3: minimum %.3f V, maximum %.3f V, mean %.3f V",
                least / 1000.0, greatest / 1000.0, static_cast<double>(sum) / 40 / 1000);
  const std::string messages = Messages();
  const std::size_t summary = messages.find("40 rows in ");
  ASSERT_NE(summary, std::string::npos) << messages;
  EXPECT_EQ(messages.substr(messages.find('\n', summary) + 1),
            std::string("morlu812: channel 8: minimum 4.095 V, maximum 4.095 V, mean 4.095 V\n") +
                "morlu812: " + channel3 + "\n")
      << messages;
}

// The log's acquisition reads at the log's rows and looks for the box with the presence test alone
// (one descriptor request); the window's paces, the live view, the XY page's and its presence check
// with the last error, stay off.
TEST_F(HeadlessLogTest, AsksTheBoxForItsPresenceAndItsRowsOnly) {
  settings.count = 120;  // past the first second, when a window's pace would first have ticked
  QElapsedTimer elapsed;
  elapsed.start();
  ASSERT_EQ(RunLog(), 0);
  const auto requests = [this](SimulatedBox::RequestKind kind) {
    return std::ranges::count(box->RequestLog(), kind, &SimulatedBox::Request::kind);
  };
  EXPECT_EQ(requests(SimulatedBox::RequestKind::ReadMemory), 120);
  EXPECT_EQ(requests(SimulatedBox::RequestKind::LastError), 0);
  // The check at the start, then one every 50 ms.
  EXPECT_LE(requests(SimulatedBox::RequestKind::Descriptor), 1 + elapsed.elapsed() / 50);
}

TEST_F(HeadlessLogTest, ASilentBoxWritesNoRowsAndCountsThemMissed) {
  settings.duration = 600ms;
  // Memory writes and reads refused, as a box whose core stopped answering its memory access request.
  const auto refuse = [this](bool refused) {
    box->SetRequestFails(SimulatedBox::RequestKind::WriteByte, refused);
    box->SetRequestFails(SimulatedBox::RequestKind::ReadMemory, refused);
  };
  QTimer::singleShot(200, [refuse] { refuse(true); });
  QTimer::singleShot(400, [refuse] { refuse(false); });
  ASSERT_EQ(RunLog(), 0);
  for (const std::string& row : FileLines()) EXPECT_NE(row.substr(row.size() - 5), "0.000") << row;
  EXPECT_GT(missed, 10);
  const std::string messages = Messages();
  EXPECT_NE(messages.find("the box does not answer"), std::string::npos) << messages;
  EXPECT_NE(messages.find("the box answers again"), std::string::npos) << messages;
}

TEST_F(HeadlessLogTest, HangupReopensAndTerminateEndsWithTheSummary) {
  QTimer::singleShot(200, [this] {
    std::filesystem::rename(directory / "log.csv", directory / "log.csv.1");
    std::raise(SIGHUP);
  });
  QTimer::singleShot(400, [] { std::raise(SIGTERM); });
  ASSERT_EQ(RunLog(), 0);

  const std::vector<std::string> rotated = FileLines("log.csv.1");
  const std::vector<std::string> current = FileLines();
  ASSERT_GT(rotated.size(), 5u);
  ASSERT_GT(current.size(), 5u);
  EXPECT_EQ(rotated[0], kHeader);
  EXPECT_EQ(current[0], kHeader);
  // Rows go on where they were: the new file's first row follows the old file's last.
  const double gap = Seconds({current[1]})[0] - Seconds({rotated.back()})[0];
  EXPECT_GT(gap, 0.0);
  EXPECT_LT(gap, 0.5);
  const std::string messages = Messages();
  EXPECT_NE(messages.find("reopening " + settings.path), std::string::npos) << messages;
  EXPECT_NE(messages.find(std::to_string(rotated.size() + current.size() - 2) + " rows in "),
            std::string::npos)
      << messages;
}

// logrotate's two ways, each with and without a hangup in postrotate, and a deletion: every file
// begins with the header, and no row is lost between them (rows written again after an emptying may
// stand in both).
TEST_F(HeadlessLogTest, RotationAndDeletionLoseNoRowAndEveryFileHasItsHeader) {
  const auto path = [this](const char* name) { return directory / name; };
  const struct {
    const char* name;
    std::function<void()> rotate;
    bool hangup;
    const char* notice;
    bool rotatedFile;
  } cases[] = {
      {"copytruncate",
       [&] {
         std::filesystem::copy_file(path("log.csv"), path("log.csv.1"));
         // Rows come between the copy and the truncation.
         QTimer::singleShot(25, [&] { std::filesystem::resize_file(path("log.csv"), 0); });
       },
       false, ": emptied by another program", true},
      {"copytruncate, then a hangup",
       [&] {
         std::filesystem::copy_file(path("log.csv"), path("log.csv.1"));
         QTimer::singleShot(25, [&] {
           std::filesystem::resize_file(path("log.csv"), 0);
           std::raise(SIGHUP);
         });
       },
       true, ": emptied by another program", true},
      {"create",
       [&] {
         std::filesystem::rename(path("log.csv"), path("log.csv.1"));
         WriteAll(path("log.csv"), "");
       },
       false, ": replaced by another file (rotated?)", true},
      {"create, then a hangup",
       [&] {
         std::filesystem::rename(path("log.csv"), path("log.csv.1"));
         WriteAll(path("log.csv"), "");
         std::raise(SIGHUP);
       },
       true, "reopening", true},
      {"deleted", [&] { std::filesystem::remove(path("log.csv")); }, false,
       ": deleted; going on in a new one", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path("log.csv"));
    std::filesystem::remove(path("log.csv.1"));
    std::fflush(err);
    const std::size_t said = errSize;
    settings.duration = 600ms;
    QTimer::singleShot(250, c.rotate);
    ASSERT_EQ(RunLog(), 0);

    const std::string messages = Messages().substr(said);
    EXPECT_NE(messages.find(c.notice), std::string::npos) << messages;
    std::set<std::string> distinct;
    for (const char* name : {"log.csv.1", "log.csv"}) {
      if (!c.rotatedFile && name == std::string("log.csv.1")) continue;
      const std::vector<std::string> lines = FileLines(name);
      ASSERT_GT(lines.size(), 3u) << name;
      EXPECT_EQ(lines[0], kHeader) << name;
      for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(kRow.match(QString::fromStdString(lines[i])).hasMatch()) << name << ": " << lines[i];
        distinct.insert(lines[i]);
      }
    }
    // A deleted file takes with it the rows written before it was last seen in place.
    if (c.rotatedFile) {
      EXPECT_EQ(static_cast<std::int64_t>(distinct.size()), rows);
    }
    EXPECT_GT(Seconds({FileLines().back()})[0], 0.5);
  }
}

// A pipe whose reader stops reading costs ticks, and ends the log once it has taken nothing for the
// stall limit; nothing waits for it meanwhile.
TEST_F(HeadlessLogTest, AStalledFifoEndsTheLogWithoutBlockingIt) {
  const Watchdog watchdog(20);
  const std::string fifo = (directory / "log.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // reads nothing
  ASSERT_GE(reader, 0);
  settings.path = fifo;
  // Someone else fills the FIFO, as rows would in time.
  QTimer::singleShot(100, [&] {
    const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
  });
  EXPECT_EQ(RunLog(300ms), 1);
  ::close(reader);
  const std::string messages = Messages();
  EXPECT_NE(messages.find(fifo + " takes no rows (a stalled reader?)"), std::string::npos) << messages;
  EXPECT_NE(messages.find(fifo + " has taken no row for 0.3"), std::string::npos) << messages;
  EXPECT_GT(missed, 10);
}

TEST_F(HeadlessLogTest, AnotherHeaderIsRefusedBeforeAnythingRuns) {
  WriteAll(directory / "log.csv", "utc,t/s,Ch1/V\n");
  EXPECT_EQ(RunLog(), 2);
  EXPECT_EQ(ReadAll(directory / "log.csv"), "utc,t/s,Ch1/V\n");
  EXPECT_NE(Messages().find(settings.path + ": its header"), std::string::npos);
}

}  // namespace
