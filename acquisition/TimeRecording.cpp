/*
 * Stores paced readings with their times until the count or the duration is reached. Start sets
 * the limits and switches the pace on; each reading then comes through ReadingTaken to Take or
 * Miss. Both go through NextStamp, which starts the clock at the first reading and stops the
 * recording at its end.
 */
#include "TimeRecording.h"

#include "TimeTables.h"

TimeRecording::TimeRecording(Acquisition& acquisition, QObject* parent)
    : Recording(acquisition, acquisition.TimePace(), parent),
      Clock([] {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
      }),
      samples_(ChannelCount) {
  samples_.Reserve(TimeRecordCapacity);
  connect(&acquisition, &Acquisition::TimeReading, this, &TimeRecording::ReadingTaken);
}

void TimeRecording::Start(int row) {
  samples_.Clear();
  clockStarted_ = false;
  sampleCount_ = SampleCountTable[row];
  duration_ = DurationTable[row];
  // Rounded down to whole milliseconds: 1000 ms over 300 samples would give 3 ms, so the count
  // would be reached after about 900 ms.
  interval_ = duration_ / sampleCount_;
  // The first tick one interval from now: the pace is off until a start.
  pace_.setInterval(interval_);
  pace_.setEnabled(true);
  Begin();
}

void TimeRecording::Ending() {
  pace_.setEnabled(false);
}

void TimeRecording::ReadingTaken(const ChannelReading& reading) {
  if (reading)
    Take(*reading);
  else
    Miss();
}

std::uint32_t TimeRecording::Stopwatch(bool running) {
  const std::uint32_t now = Clock();
  if (!running) {
    stopwatchStart_ = now;
    return 0;
  }
  // A start at 4294967290 and a reading at 4 give 10.
  return now - stopwatchStart_;  // modulo 2^32
}

std::optional<std::uint32_t> TimeRecording::NextStamp() {
  if (!Running()) return std::nullopt;
  if (!clockStarted_) {  // the recording's time runs from its first reading
    clockStarted_ = true;
    Stopwatch(false);
    clockStartUtc_ = WallClock();
  }
  const std::uint32_t stamp = Stopwatch(true);
  // Full, or its time is up: the clock is read afresh for the latter.
  if (Count() >= sampleCount_ || Stopwatch(true) >= static_cast<std::uint32_t>(duration_)) {
    // With a count of 3, three readings are stored and the fourth ends the recording.
    Stop();
    return std::nullopt;
  }
  return stamp;
}

void TimeRecording::Take(const TChannelValues& values) {
  const std::optional<std::uint32_t> stamp = NextStamp();
  if (!stamp) return;
  samples_.AppendRow(*stamp, values);
  emit SampleStored(Count() - 1);
}

TChannelValues TimeRecording::ValuesAt(int index) const {
  TChannelValues values{};
  samples_.RowThousandths(static_cast<std::size_t>(index), values);
  return values;
}

void TimeRecording::Miss() {
  // The stamp is dropped; the call is made to start the clock or end the recording.
  NextStamp();
}
