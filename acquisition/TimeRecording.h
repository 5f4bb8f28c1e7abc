#pragma once
// A time recording: all eight channels at a fixed pace over a duration chosen from the duration
// table, each sample stamped with the milliseconds since the recording's first reading. It ends at
// whichever comes first, its sample count or its duration; the samples stay until the next start.
// It reads at the acquisition's time pace, which runs only while it does, at the recording's
// interval: the first sample comes one interval after the start. Its samples are a store of eight
// columns in thousandths of a volt (a count is a millivolt) with each sample's milliseconds as its
// time, with room for the longest recording (TimeRecordCapacity) from the start.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "Acquisition.h"
#include "Recording.h"
#include "SampleStore.h"
#include "TimeRecord.h"

class TimeRecording : public Recording {
  Q_OBJECT

 public:
  using WallTime = std::chrono::system_clock::time_point;

  // Takes the readings of the acquisition's time pace, which it keeps switched off until a start.
  explicit TimeRecording(Acquisition& acquisition, QObject* parent = nullptr);

  // A new recording with the duration table's row: the samples cleared, the duration, sample
  // count and interval taken from the row, and the pace switched on at that interval. The first
  // sample is the next reading taken.
  void Start(int row);
  // One reading of the eight channels, while the recording runs: what the pace's readings give,
  // and what a test or a fill with chosen readings calls. The first reading, taken or missed,
  // restarts the stopwatch; a reading that finds the recording full or its time up ends it and is
  // not kept.
  void Take(const TChannelValues& values);
  // A reading that failed: nothing was measured, so nothing is stored, but the recording's time
  // runs on and it still ends at its duration.
  void Miss();

  int Count() const override { return static_cast<int>(samples_.Rows()); }
  // The samples stored, from row 0: each row's time is its milliseconds since the first.
  const SampleStore& Samples() const { return samples_; }
  // A sample's readings in counts.
  TChannelValues ValuesAt(int index) const;

  // Of the recording started last, unchanged when it ends: duration and interval in ms.
  int Duration() const { return duration_; }
  int SampleCount() const { return sampleCount_; }
  int Interval() const { return interval_; }
  // The wall-clock time of the recording's first reading, from which each sample's time counts:
  // files date their rows by it.
  WallTime ClockStartUtc() const { return clockStartUtc_; }

  // Milliseconds since the last restart, as an unsigned difference that a wrap of the clock does
  // not disturb; false restarts it and gives 0.
  std::uint32_t Stopwatch(bool running);

  // The stopwatch's monotonic millisecond clock (modulo 2^32) and the wall clock; tests drive them.
  std::function<std::uint32_t()> Clock;
  std::function<WallTime()> WallClock = [] { return std::chrono::system_clock::now(); };

 private:
  void ReadingTaken(const ChannelReading& reading);
  // The pace stops with the recording.
  void Ending() override;

  SampleStore samples_;
  int duration_ = 0;
  int sampleCount_ = 0;
  int interval_ = 0;
  // The stopwatch for the next reading, or nothing when that reading ends the recording.
  std::optional<std::uint32_t> NextStamp();

  bool clockStarted_ = false;
  std::uint32_t stopwatchStart_ = 0;
  WallTime clockStartUtc_{};
};
