#pragma once
// An XY recording: one channel against another. Every reading moves the previous point (where a
// page shows its cursor); while the recording runs, a reading whose two channels differ from the
// previous point stores all eight readings as the next point. At XYPointLimit - 1 counted points the
// next such point is stored but not counted, and the recording ends. The channels on the axes
// belong to the recording: its text, files and redraw take the slots of the channels chosen now.
// The buffer is allocated once, zero-filled, for the recording's lifetime.

#include <memory>
#include <optional>
#include <span>

#include "Recording.h"
#include "XyRecord.h"

// Two readings in counts, of the channels on the X and the Y axis.
struct XyPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const XyPoint&) const = default;
};

class XyRecording : public Recording {
  Q_OBJECT

 public:
  explicit XyRecording(QObject* parent = nullptr);

  // A new recording: the points cleared and the previous point forgotten.
  void Start();
  // One reading of the eight channels.
  void Take(const TChannelValues& readings);

  int Count() const override { return count_; }
  // The counted points, from index 0.
  std::span<const TXYRecord> Records() const { return {records_.get(), std::size_t(count_)}; }
  // Any record of the buffer, index below XYRecordCapacity; index Count() holds the point that
  // ended a recording at its limit.
  const TXYRecord& At(int index) const { return records_[index]; }

  // The channels on the axes, 0 for channel 1. A change forgets the previous point.
  int ChannelX() const { return channelX_; }
  int ChannelY() const { return channelY_; }
  void SetChannelX(int channel);
  void SetChannelY(int channel);

  // The previous reading's point; none after a start, a channel change or ForgetPrevious.
  std::optional<XyPoint> Previous() const { return previous_; }
  // The next reading counts as a change, whatever it is: a page calls it when a repaint has wiped
  // its cursor.
  void ForgetPrevious() { previous_.reset(); }

 signals:
  void ChannelsChanged();

 private:
  std::unique_ptr<TXYRecord[]> records_;
  int count_ = 0;
  int channelX_ = 0;
  int channelY_ = 1;
  std::optional<XyPoint> previous_;
};
