/*
 * Rows reach the sink by two paths that share Feed and one flag: the backlog replayed when
 * subscribing during a recording, and each later sample through the recording's signal.
 */
#include "TimeRecordingRows.h"

#include "RowSink.h"
#include "TimeRecording.h"

TimeRecordingRows::TimeRecordingRows(const TimeRecording& recording, RowSink& sink, QObject* parent)
    : QObject(parent), recording_(recording), sink_(sink) {
  connect(&recording, &Recording::SampleStored, this, [this](int index) {
    if (subscribed_) Feed(index);
  });
  connect(&recording, &Recording::Ended, this, [this] {
    if (subscribed_) sink_.End();
  });
}

bool TimeRecordingRows::Subscribe() {
  // Set before the replay because a refused row clears it in Feed, which ends the loop and becomes
  // the result.
  subscribed_ = true;
  if (recording_.Running())
    for (int index = 0; index < recording_.Count() && subscribed_; ++index) Feed(index);
  return subscribed_;
}

void TimeRecordingRows::Feed(int index) {
  const std::chrono::milliseconds elapsed(recording_.Samples().Times().At(static_cast<std::size_t>(index)));
  if (!sink_.Take(recording_.ClockStartUtc() + elapsed, elapsed, recording_.ValuesAt(index))) {
    subscribed_ = false;
    return;
  }
  emit Taken(index + 1);
}
