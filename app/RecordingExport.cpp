/*
 * Passes each export request on to the matching formatter with the recording's current samples.
 * Nothing is cached: the classes hold references, so a call sees the recording and the units as
 * they are then, and both must outlive the exporter.
 */
#include "RecordingExport.h"

#include "ChannelTable.h"
#include "RecordingCsv.h"
#include "RecordingSigrok.h"
#include "TimeRecordText.h"
#include "TimeRecording.h"
#include "XyRecordText.h"
#include "XyRecording.h"

const Recording& TimeRecordingExport::Model() const {
  return recording_;
}

QString TimeRecordingExport::Text() const {
  return TimeRecordText(recording_.Samples());
}

QByteArray TimeRecordingExport::Csv(DecimalStyle style) const {
  return TimeRecordingCsv(recording_.Samples(), recording_.ClockStartUtc(), style, units_);
}

QByteArray TimeRecordingExport::Sigrok() const {
  return TimeRecordingSigrok(recording_.Samples(), recording_.Interval(), units_);
}

const Recording& XyRecordingExport::Model() const {
  return recording_;
}

QString XyRecordingExport::Text() const {
  // Takes Count() and not the store's rows, since the store may hold one point more than was
  // counted.
  return XyRecordText(recording_.Samples(), static_cast<std::size_t>(recording_.Count()),
                      recording_.ChannelX(), recording_.ChannelY());
}

QByteArray XyRecordingExport::Csv(DecimalStyle style) const {
  return XyRecordingCsv(recording_.Samples(), static_cast<std::size_t>(recording_.Count()),
                        recording_.ChannelX(), recording_.ChannelY(), style, units_);
}
