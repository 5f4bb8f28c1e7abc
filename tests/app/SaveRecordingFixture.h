#pragma once
// A window over the simulated box on the test's clock whose dialogs the test answers, for the tests
// of keeping what the window records.

#include <QComboBox>
#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../acquisition/TempDirectory.h"
#include "MainWindowFixture.h"
#include "ReadingPace.h"
#include "RecordingSavers.h"
#include "StepSlider.h"
#include "StoreRows.h"
#include "TimePage.h"
#include "XyPage.h"

using namespace std::chrono_literals;

// 2026-12-15T21:30:00Z.
inline const WallTime kFirstSample = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15) + 21h + 30min;

// A window over the simulated box on the test's clock, its dialogs answered by the test: the file
// chosen is the next of `answers` (empty: cancelled), warnings and close questions are recorded.
class SaveRecordingTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    box->Attach();
    FreshWindow();
  }

  void FreshWindow() {
    CreateForm();
    time = form->TimeTab;
    xy = form->XyTab;
    savers = form->Saving;
    timeRecording = &form->Time();
    xyRecording = &form->Xy();
    // The test ticks by hand; events delivered while it waits for a file must not tick as well.
    Acquisition& readings = form->Readings();
    QObject::disconnect(&readings.TimePace(), &ReadingPace::Tick, &readings, nullptr);
    QObject::disconnect(&readings.XyPace(), &ReadingPace::Tick, &readings, nullptr);
    timeTick = [&readings] { readings.ReadForTime(); };
    xyTick = [&readings] { readings.ReadForXy(); };
    timeRecording->Clock = [this] { return static_cast<std::uint32_t>(now / 1ms); };
    timeRecording->WallClock = [this] {
      return kFirstSample + std::chrono::duration_cast<std::chrono::milliseconds>(now);
    };
    savers->XyClock = [this] { return static_cast<std::uint32_t>(now / 1ms); };
    savers->Context.WallClock = [] { return kFirstSample; };
    savers->Context.Dialogs = {[this](QWidget*, const SaveQuestion& question) {
                                 questions.push_back(question);
                                 if (answers.empty()) return SaveAnswer{};
                                 SaveAnswer answer = answers.front();
                                 answers.erase(answers.begin());
                                 return answer;
                               },
                               [this](QWidget*, const QString& text) { warnings.push_back(text); },
                               [this](QWidget*) {
                                 ++closeQuestions;
                                 return closeAnswer;
                               },
                               [](QWidget*, const QString&, const QStringList&) { return QString(); },
                               [](QWidget*, const QString&, const QString&) { return true; }};
  }

  void TearDown() override {
    QLocale::setDefault(savedLocale);
    MainWindowTest::TearDown();
  }

  // As Qt writes a path (with "/" on Windows too), from a name in UTF-8 (not in Windows' ANSI code page).
  QString Path(const std::string& name) const {
    const std::filesystem::path path =
        files.Path() / std::filesystem::path(std::u8string(name.begin(), name.end()));
    return QDir::fromNativeSeparators(QString::fromStdU16String(path.u16string()));
  }
  std::string Read(const std::string& name) const { return ReadAll(files / name); }
  void Answer(const std::string& name, int filter = 0) { answers.push_back({Path(name), filter}); }

  void StartTime(int row) {
    Child<QComboBox>(time, "durationList")->setCurrentIndex(row);
    Child<QPushButton>(time, "startStopButton")->click();
  }
  void TimeTicks(int count, std::chrono::milliseconds spacing) {
    for (int i = 0; i < count; ++i) {
      now += spacing;
      timeTick();
    }
  }
  bool TimeRuns() const { return Child<QPushButton>(time, "startStopButton")->text() == "&Stop"; }
  void XyTicks(int count) {
    for (int i = 0; i < count; ++i) {
      now += 100ms;
      xyTick();
    }
  }

  // A stopped time recording of exactly these records, on the test's clocks: the first sample at
  // kFirstSample, the stamps as given (ms from the first, on the 24-hour row).
  void RecordTime(const std::vector<TimeRow>& records, int durationRow = 22) {
    timeRecording->Start(durationRow);
    for (const TimeRow& record : records) {
      now = std::chrono::milliseconds(record.Elapsed);
      timeRecording->Take(record.Values);
    }
    timeRecording->Stop();
  }
  // The small recordings the saving tests keep: two time samples 20 ms apart, and two XY points with
  // channel 3 on the X axis and channel 1 on the Y axis.
  void RecordTwoTimeSamples(int durationRow = 22) {
    RecordTime(
        {{{2379, 3451, 407, 1000, 83, 2500, 1017, 4095}, 0}, {{1500, 0, -5, 4096, 1, 10, 100, 999}, 20}},
        durationRow);
  }
  void RecordTwoXyPoints() {
    RecordXy({{125, 625, 1500, 4095, 0, 0, 0, 0}, {4095, 0, 7, 0, 0, 0, 0, 0}});
    Drag(Child<StepSlider>(xy, "xChannelSlider"), 2);
    Drag(Child<StepSlider>(xy, "yChannelSlider"), 0);
  }
  // A stopped XY recording of these points, each one differing from the one before on the axes.
  void RecordXy(const std::vector<TChannelValues>& points) {
    xyRecording->Start();
    for (const TChannelValues& point : points) xyRecording->Take(point);
    xyRecording->Stop();
  }

  // Saves through the menu and waits for the file.
  void SaveAs(RecordingSaver& saver) {
    saver.SaveAction->trigger();
    savers->Context.Saver.WaitForAll();
  }

  bool Closes() {
    form->show();
    return form->close();
  }

  TempDirectory files;
  TimePage* time = nullptr;
  XyPage* xy = nullptr;
  ::TimeRecording* timeRecording = nullptr;
  XyRecording* xyRecording = nullptr;
  std::function<void()> timeTick;
  std::function<void()> xyTick;
  RecordingSavers* savers = nullptr;
  std::vector<SaveAnswer> answers;
  std::vector<SaveQuestion> questions;
  std::vector<QString> warnings;
  int closeQuestions = 0;
  CloseAnswer closeAnswer = CloseAnswer::Cancel;
  const QLocale savedLocale;
};
