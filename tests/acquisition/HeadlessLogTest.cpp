#include <gtest/gtest.h>
#include <stdio.h>

#include <QRegularExpression>
#include <QTimer>
#include <csignal>
#include <sstream>

#include "HeadlessLog.h"
#include "SimulatedBox.h"
#include "TempDirectory.h"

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

// A simulated box as the device link's driver, from a state as at program start, with the log's
// messages caught in memory and quick presence steps.
class HeadlessLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDeviceLink();
    SetFirmwareFilePath(directory / "Max186_a.bin");
    SetDeviceMessageSink([this](const std::string& message) { deviceMessages += message + '\n'; });
    box->Attach();
    err = open_memstream(&errText, &errSize);
    settings.path = (directory / "log.csv").string();
    settings.interval = 10ms;
  }
  void TearDown() override {
    ResetDeviceLink();
    std::fclose(err);
    std::free(errText);
  }

  int RunLog() {
    HeadlessLog log(settings, box, err, {.presencePeriod = 50ms, .settle = 20ms});
    const int status = log.Run();
    absences = log.Absences();
    missed = log.Scheduler().Missed();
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
  LogSettings settings;
  std::string deviceMessages;
  std::FILE* err = nullptr;
  char* errText = nullptr;
  std::size_t errSize = 0;
  int absences = 0;
  std::int64_t missed = 0;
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

TEST_F(HeadlessLogTest, ASilentBoxWritesNoRowsAndCountsThemMissed) {
  settings.duration = 600ms;
  QTimer::singleShot(200, [this] { box->SetRequestFails(IoctlVendorRequest, true); });
  QTimer::singleShot(400, [this] { box->SetRequestFails(IoctlVendorRequest, false); });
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

TEST_F(HeadlessLogTest, AnotherHeaderIsRefusedBeforeAnythingRuns) {
  WriteAll(directory / "log.csv", "utc,t/s,Ch1/V\n");
  EXPECT_EQ(RunLog(), 2);
  EXPECT_EQ(ReadAll(directory / "log.csv"), "utc,t/s,Ch1/V\n");
  EXPECT_NE(Messages().find(settings.path + ": its header"), std::string::npos);
}

}  // namespace
