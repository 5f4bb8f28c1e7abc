// The log the window runs, on the real event loop and clock: its rows on the acquisition the pages
// read from, while a time recording reads the same box, in the headless log's format; the status line
// says what it is at, and whether it ended or stopped.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "../acquisition/TempDirectory.h"
#include "CsvFormat.h"
#include "ElidedLabel.h"
#include "MainWindow.h"
#include "MainWindowFixture.h"
#include "RecordingSaver.h"
#include "RecordingSavers.h"
#include "TimePage.h"
#include "TimeRecording.h"
#include "Watchdog.h"
#include "WindowLog.h"
#include "WriteAlong.h"
#ifndef _WIN32
#include "ScopedFileSizeLimit.h"
#endif

namespace {

using namespace std::chrono_literals;

// Standard error caught in memory.
class CaughtErr {
 public:
  CaughtErr() : file_(std::tmpfile()) {}
  ~CaughtErr() { std::fclose(file_); }
  std::FILE* File() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

// Runs the event loop until done() holds, at most for limit.
void RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  QEventLoop loop;
  QTimer poll;
  QElapsedTimer elapsed;
  elapsed.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done() || elapsed.elapsed() > limit.count()) loop.quit();
  });
  poll.start(5);
  loop.exec();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

class WindowLogTest : public ::testing::Test {
 protected:
  LogSettings Settings(const std::string& name) const {
    LogSettings settings;
    settings.path = (files / name).string();
    settings.interval = 10ms;
    return settings;
  }
  static constexpr LogTiming kTiming{.presencePeriod = 1s, .settle = 20ms};

  const Watchdog watchdog{30};
  RealTimeBox realTime;
  TempDirectory files;
  MainWindow form{realTime.link};
  CaughtErr err;
};

TEST_F(WindowLogTest, LogsTheHeadlessRowsBesideARecordingAndSaysWhereItIs) {
  LogSettings settings = Settings("log.csv");
  settings.count = 30;
  WindowLog log(settings, form.Readings(), *form.StatusLine, err.File(), kTiming);
  QLabel& section = *log.Section;
  EXPECT_EQ(section.text(), "Protokoll log.csv · wartet auf die Box");
  ASSERT_EQ(log.Start(), 0);
  form.show();
  // A time recording reads the same box at its own pace meanwhile.
  form.Pages->setCurrentIndex(1);
  Child<QComboBox>(*form.TimeTab, "durationList")->setCurrentIndex(0);  // 1 s at 20 ms
  Child<QPushButton>(*form.TimeTab, "startStopButton")->click();
  RunUntil([&] { return log.Log().Scheduler().Rows() >= 5; });
  log.ShowState();
  const std::string rows = std::to_string(log.Log().Scheduler().Rows());
  EXPECT_TRUE(section.text().startsWith("Protokoll log.csv · Zeilen: " + QString::fromStdString(rows)))
      << section.text().toStdString();
  EXPECT_EQ(section.toolTip(), QDir::toNativeSeparators(QString::fromStdString(settings.path)));
  RunUntil([&] { return log.Log().Finished() && !form.Time().Running(); });

  ASSERT_TRUE(log.Log().Finished());
  EXPECT_EQ(log.Finish(), 0);
  EXPECT_EQ(section.text(), "Protokoll log.csv beendet · Zeilen: 30");
  EXPECT_GT(form.Time().Count(), 30);
  const std::vector<std::string> lines = Lines(ReadAll(files / "log.csv"));
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0] + '\n', LogRowFormat({1, 2, 3, 4, 5, 6, 7, 8}, DecimalStyle::Point).Header());
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_TRUE(IsWholeLogRow(lines[0], lines[i])) << lines[i];
  EXPECT_NE(err.Text().find("morlu812: 30 rows in "), std::string::npos) << err.Text();
}

// The window checks the box's presence from its start on, before the log has opened its file and
// reached its outputs: what those checks see (a box that arrives) starts no rows until the log runs.
TEST_F(WindowLogTest, PresenceChecksBeforeItsStartAreNotTheLogs) {
  realTime.box->Detach();
  form.Readings().CheckPresence();
  WindowLog log(Settings("log.csv"), form.Readings(), *form.StatusLine, err.File(), kTiming);
  realTime.box->Attach();
  form.Readings().CheckPresence();  // the box arrives and gets its firmware
  RunUntil([] { return false; }, 200ms);
  EXPECT_FALSE(log.Log().Scheduler().Started());
  EXPECT_EQ(log.Log().Absences(), 0);

  ASSERT_EQ(log.Start(), 0);
  RunUntil([&] { return log.Log().Scheduler().Rows() >= 3; });
  EXPECT_EQ(log.Finish(), 0);
  const std::vector<std::string> lines = Lines(ReadAll(files / "log.csv"));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(static_cast<std::int64_t>(lines.size()) - 1, log.Log().Scheduler().Rows());
}

// The file the log writes is no file to write a recording along to, while the log runs: the two
// would mix their rows. Once the log has ended, it is.
TEST_F(WindowLogTest, TheLogsFileIsNoFileToWriteAlongToWhileItRuns) {
  const LogSettings settings = Settings("log.csv");
  const QString path = QString::fromStdString(settings.path);
  WindowLog log(settings, form.Readings(), *form.StatusLine, err.File(), kTiming);
  ASSERT_EQ(log.Start(), 0);
  std::vector<QString> warnings;
  SaveContext& context = form.Saving->Context;
  context.Dialogs.AskSaveFile = [&](QWidget*, const SaveQuestion&) { return SaveAnswer{path, 0}; };
  context.Dialogs.Warn = [&](QWidget*, const QString& text) { warnings.push_back(text); };
  WriteAlong& along = *form.Saving->TimeWriteAlong;
  along.Action->trigger();
  EXPECT_FALSE(along.IsOn());
  EXPECT_FALSE(along.Action->isChecked());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "In „" + QDir::toNativeSeparators(path) +
                "“ kann nicht mitgeschrieben werden: das Protokoll dieses Programms schreibt schon "
                "in die Datei, und zwei Schreiber würden ihre Zeilen mischen.");

  EXPECT_EQ(log.Finish(), 0);
  along.Action->trigger();
  EXPECT_TRUE(along.IsOn());
  along.Action->trigger();
}

// A long file name gives way to the window's own status text, cut in the middle: the rows stay in view.
TEST_F(WindowLogTest, ALongFileNameGivesWayAndTheRowsStayInView) {
  form.show();
  const int width = form.width();
  WindowLog log(Settings("Messreihe Heizkreis 2 Vorlauf und Rücklauf nach dem Umbau der Pumpe im Keller "
                         "des Altbaus, zweiter Versuch mit dem neuen Fühler am Vorlauf.csv"),
                form.Readings(), *form.StatusLine, err.File(), kTiming);
  ASSERT_EQ(log.Start(), 0);
  RunUntil([&] { return log.Log().Scheduler().Rows() >= 3; });
  log.ShowState();
  QCoreApplication::processEvents();  // the status line's new layout

  const ElidedLabel& section = *log.Section;
  EXPECT_EQ(form.width(), width);
  EXPECT_LE(section.geometry().right(), form.StatusLine->width());
  const QLabel& described = *Child<QLabel>(form.StatusLine, "statusText");
  EXPECT_GE(described.width(), described.sizeHint().width());
  const QString shown = section.ShownText();
  EXPECT_TRUE(shown.startsWith("Protokoll Messreihe")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("…")) << shown.toStdString();
  EXPECT_LE(section.fontMetrics().horizontalAdvance(shown), section.contentsRect().width());
  EXPECT_TRUE(shown.endsWith("· Zeilen: " + QString::number(log.Log().Scheduler().Rows())))
      << shown.toStdString();
  EXPECT_EQ(log.Finish(), 0);
}

#ifndef _WIN32  // Windows has no limit on a process's file size to stand in for a full disk.
// A file that cannot go on stops the log with status 1; the window goes on, and its section says so.
TEST_F(WindowLogTest, AFileThatFailsStopsTheLogAndTheSectionSaysSo) {
  WindowLog log(Settings("full.csv"), form.Readings(), *form.StatusLine, err.File(), kTiming);
  const ScopedFileSizeLimit limit(400);  // the header and a few rows
  ASSERT_EQ(log.Start(), 0);
  RunUntil([&] { return log.Log().Finished(); });
  ASSERT_TRUE(log.Log().Finished());
  EXPECT_EQ(log.Finish(), 1);
  const QString rows = QString::number(log.Log().Scheduler().Rows());
  EXPECT_EQ(log.Section->text(), "Protokoll full.csv abgebrochen · Zeilen: " + rows);
  EXPECT_EQ(log.Section->toolTip(), "Der Grund steht in der Standardfehlerausgabe.");
  EXPECT_NE(err.Text().find("full.csv"), std::string::npos) << err.Text();
}
#endif

}  // namespace
