#pragma once
// An XY recording: one channel against another. It reads at the acquisition's XY pace, which runs
// from its creation until Release, at the chosen speed, whether it records or not. Every reading
// moves the previous point (where a page shows its cursor); while the recording runs, a reading
// whose two channels differ from the previous point stores all eight readings as the next point.
// At XYPointLimit - 1 counted points the next such point is stored but not counted, and the
// recording ends. The channels on the axes belong to the recording: its text, files and redraw take
// the slots of the channels chosen now. Its points are a store of eight columns in thousandths of a
// volt (a count is a millivolt), without times: a point's place is its number. It has room for the
// points of a recording at its limit from the start.

#include <optional>

#include "Acquisition.h"
#include "Recording.h"
#include "SampleStore.h"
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
  // Takes the readings of the acquisition's XY pace, which it switches on at the default speed.
  explicit XyRecording(Acquisition& acquisition, QObject* parent = nullptr);

  // A new recording: the points cleared and the previous point forgotten.
  void Start();
  // One reading of the eight channels: what the pace's readings give, and what a test or a fill
  // with chosen readings calls.
  void Take(const TChannelValues& readings);

  // The pace's position in XYTimeIntervals, slow to fast; the pace counts afresh from a change.
  int Speed() const { return speed_; }
  void SetSpeed(int speed);

  // The counted points.
  int Count() const override { return count_; }
  // The points stored, from row 0: the counted ones, and after them the point that ended a
  // recording at its limit.
  const SampleStore& Samples() const { return samples_; }
  // A stored point's readings in counts.
  TChannelValues PointAt(int index) const;

  // The channels on the axes, 0 for channel 1. A change forgets the previous point.
  int ChannelX() const { return channelX_; }
  int ChannelY() const { return channelY_; }
  void SetChannelX(int channel);
  void SetChannelY(int channel);

  // The previous reading's point; none after a start, a channel change or CursorWiped.
  std::optional<XyPoint> Previous() const { return previous_; }
  // The rule for a view that shows the previous point as a cursor drawn over the curve: when its
  // drawing is wiped (a repaint), it says so here, and the next reading counts as a change, as after
  // a start or a channel change. While recording, that reading is stored even when it equals the
  // previous one.
  void CursorWiped() { previous_.reset(); }

 signals:
  void ChannelsChanged();
  // After every reading, stored or not, and after the point it stored: where a view shows the
  // latest reading. That is the previous point, or the origin for a reading that failed (where a
  // box that does not answer has always shown it); a failed reading stores nothing and leaves the
  // previous point as it was.
  void PointRead(const XyPoint& point);

 private:
  void ReadingTaken(const ChannelReading& reading);

  SampleStore samples_;
  int count_ = 0;
  int channelX_ = 0;
  int channelY_ = 1;
  int speed_ = XYDefaultSpeed;
  std::optional<XyPoint> previous_;
};
