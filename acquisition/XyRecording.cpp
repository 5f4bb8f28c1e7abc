#include "XyRecording.h"

XyRecording::XyRecording(QObject* parent)
    : Recording(parent), records_(std::make_unique<TXYRecord[]>(XYRecordCapacity)) {}  // zero-filled

void XyRecording::Start() {
  count_ = 0;
  previous_.reset();
  Begin();
}

void XyRecording::SetChannelX(int channel) {
  channelX_ = channel;
  previous_.reset();
  emit ChannelsChanged();
}

void XyRecording::SetChannelY(int channel) {
  channelY_ = channel;
  previous_.reset();
  emit ChannelsChanged();
}

void XyRecording::Take(const TChannelValues& readings) {
  const XyPoint point{readings[channelX_], readings[channelY_]};
  if (point != previous_ && Running()) {
    // All eight readings, so that any pair of channels chosen afterwards shows what was measured
    // together.
    records_[count_] = readings;
    const int index = count_;
    const bool counted = count_ < XYPointLimit - 1;
    if (counted) ++count_;
    emit SampleStored(index);
    if (!counted) Stop();  // the limit: the point stays stored but is not counted
  }
  previous_ = point;
}
