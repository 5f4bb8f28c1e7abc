#include "XyRecording.h"

XyRecording::XyRecording(Acquisition& acquisition, QObject* parent)
    : Recording(acquisition, acquisition.XyPace(), parent), samples_(ChannelCount) {
  samples_.Reserve(XYPointLimit);
  pace_.setInterval(XYTimeIntervals[speed_]);
  pace_.setEnabled(true);  // from the start, box or no box, until Release
  connect(&acquisition, &Acquisition::XyReading, this, &XyRecording::ReadingTaken);
}

void XyRecording::SetSpeed(int speed) {
  speed_ = speed;
  pace_.setInterval(XYTimeIntervals[speed]);
}

void XyRecording::Start() {
  samples_.Clear();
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
    samples_.AppendRow(readings);
    const int index = count_;
    const bool counted = count_ < XYPointLimit - 1;
    if (counted) ++count_;
    emit SampleStored(index);
    if (!counted) Stop();  // the limit: the point stays stored but is not counted
  }
  previous_ = point;
}

TChannelValues XyRecording::PointAt(int index) const {
  TChannelValues point{};
  samples_.RowThousandths(static_cast<std::size_t>(index), point);
  return point;
}

void XyRecording::ReadingTaken(const ChannelReading& reading) {
  if (reading) Take(*reading);  // a stored point goes out on the way
  emit PointRead(reading ? *previous_ : XyPoint{});
}
