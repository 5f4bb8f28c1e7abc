#pragma once
// The one place the window reads the box: the four paces (the once-a-second presence check, the
// live view, the time recording and the XY recording), each tick one request to the link, its
// result emitted to whoever subscribed. A failed reading is emitted as the failure it is; each
// subscriber decides what to show for it. The paces start switched off; each subscriber switches on
// those it needs.

#include <QObject>
#include <cstdint>

#include "BoxLink.h"
#include "ReadingPace.h"

using ChannelReading = BoxResult<TChannelValues>;

class Acquisition : public QObject {
  Q_OBJECT

 public:
  explicit Acquisition(BoxLink& link, QObject* parent = nullptr);

  BoxLink& Link() { return link_; }
  // The last presence check's result; false before the first.
  bool BoxPresent() const { return present_; }

  // Every second: the descriptor (asked as the box's driver expects; the answer is
  // not used), the presence test that gives an arrived box its firmware, and the last error.
  ReadingPace& PresencePace() { return presence_; }
  // The live view: reads only while the last presence check saw the box.
  ReadingPace& LivePace() { return live_; }
  // The time recording's, at the interval the recording sets.
  ReadingPace& TimePace() { return time_; }
  // The XY page's, box or no box.
  ReadingPace& XyPace() { return xy_; }

  // One tick of each pace, as its timer gives it; tests call them for a tick at a chosen moment.
  void CheckPresence();
  void ReadLive();
  void ReadForTime();
  void ReadForXy();

 signals:
  // lastError is the box's last error number, 0 for none (or when it could not be asked).
  void PresenceChecked(bool present, std::int32_t lastError);
  void LiveReading(const ChannelReading& reading);
  void TimeReading(const ChannelReading& reading);
  void XyReading(const ChannelReading& reading);

 private:
  BoxLink& link_;
  bool present_ = false;
  ReadingPace presence_;
  ReadingPace live_;
  ReadingPace time_;
  ReadingPace xy_;
};
