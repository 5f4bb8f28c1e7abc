/*
 * Adapts the time and the XY recording to one interface by passing their current records to
 * formatting functions at each call; nothing is cached, and both recording and units must outlive
 * the adapter.
 */
#include "KeptRecording.h"

#include "ChannelUnits.h"
#include "RecordingCsv.h"
#include "RecordingSigrok.h"
#include "TimeRecordText.h"
#include "TimeRecording.h"
#include "XyRecordText.h"
#include "XyRecording.h"

const Recording& KeptTimeRecording::Model() const {
  return recording_;
}

QString KeptTimeRecording::Text() const {
  return TimeRecordText(recording_.Records());
}

// The unit table is read at the call, so units edited after recording still reach the file.
QByteArray KeptTimeRecording::Csv(DecimalStyle style) const {
  return TimeRecordingCsv(recording_.Records(), recording_.ClockStartUtc(), style, units_.Table());
}

QByteArray KeptTimeRecording::Sigrok() const {
  return TimeRecordingSigrok(recording_.Records(), recording_.Interval(), units_);
}

const Recording& KeptXyRecording::Model() const {
  return recording_;
}

QString KeptXyRecording::Text() const {
  return XyRecordText(recording_.Records(), recording_.ChannelX(), recording_.ChannelY());
}

// Asks for the axes' channels at each call, X before Y as in Text.
QByteArray KeptXyRecording::Csv(DecimalStyle style) const {
  return XyRecordingCsv(recording_.Records(), recording_.ChannelX(), recording_.ChannelY(), style,
                        units_.Table());
}
