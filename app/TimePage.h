#pragma once
// The time page: all eight channels recorded at a fixed pace over a chosen duration, the ticked
// channels drawn as the recording grows and redrawn at every repaint, the recording copied as text.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "MillisecondClock.h"
#include "Readings.h"
#include "TimeRecord.h"
#include "WindowPage.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QToolButton;
class TDiagram;
class TTimer;

class TimePage : public WindowPage {
  Q_OBJECT

 public:
  explicit TimePage(QWidget* parent = nullptr);

  // The window's steps: the duration row and the buffer at creation, the channel mask whenever the
  // page is shown, the buffer freed at destruction.
  void SetUp() override;
  void Activated() override;
  void Release() override;
  QPushButton* DefaultButton() const override { return YTBUTTON; }

  // Event handlers, called by the controls and the timer; tests call them directly.
  void CH1Click(QObject* sender);  // all eight check boxes
  void YTBUTTONClick(QObject* sender);
  void yttimerTimer(QObject* sender);
  void ytdiagramPainted(QObject* sender);
  void timeytChange(QObject* sender);
  void SpeedButton1Click(QObject* sender);
  // Milliseconds since the last restart, as an unsigned difference that a wrap of the clock does
  // not disturb; false restarts it and gives 0.
  std::uint32_t Stopwatch(bool running);
  // The caption of YTBUTTON says whether a recording runs.
  bool Recording() const;
  // The valid records.
  std::span<const TTimeRecord> Records() const { return {TimeRecords.get(), std::size_t(TimeCount)}; }

  QFrame* Panel3 = nullptr;
  QPushButton* YTBUTTON = nullptr;  // its caption is the recording state: "&Start" or "&Stop"
  QToolButton* SpeedButton1 = nullptr;
  QComboBox* timeyt = nullptr;
  std::array<QCheckBox*, ChannelCount> ChannelBoxes{};  // CH1 to CH8
  TDiagram* ytdiagram = nullptr;
  TTimer* yttimer = nullptr;

  std::unique_ptr<TTimeRecord[]> TimeRecords;  // TimeRecordCapacity records, from the set-up on
  int TimeCount = 0;                           // valid records, from index 0
  int TimeDuration = 0;                        // ms
  int TimeSampleCount = 0;
  int TimeInterval = 0;  // ms
  int ChannelMask = 0;   // bit k: channel k + 1 is drawn
  std::uint32_t StopwatchStart = 0;
  MillisecondClock StopwatchClock = SystemMilliseconds;
  // The wall-clock time of record 0, taken with the stopwatch's restart, for the files that date
  // their rows; tests drive the clock.
  std::chrono::system_clock::time_point FirstSampleUtc{};
  std::function<std::chrono::system_clock::time_point()> WallClock = [] {
    return std::chrono::system_clock::now();
  };

 signals:
  // A recording has started (true) or ended, by the button or by its count or duration (false).
  void RecordingStateChanged(bool running);
  // Record index has been stored; TimeCount is index + 1.
  void SampleStored(int index);
  // The recording has gone to the clipboard.
  void TextCopied();

 private:
  void EndTimeRecording();
  // One step of the recording, from one record to the next, for every channel that is drawn.
  void DrawTimeStep(const TTimeRecord& from, const TTimeRecord& to);
};
