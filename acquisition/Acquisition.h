#pragma once
// The one place the program reads the box: it owns the paces (the once-a-second presence check,
// the live view, the time recording, the XY recording and the log's scheduled rows), takes each
// tick's reading through the link and emits it to whoever subscribed: the window and its pages, or
// the headless log. A failed reading is emitted as the failure it is; each subscriber decides what
// to show for it. The paces start switched off; each subscriber switches on those it needs.

#include <QObject>
#include <chrono>
#include <cstdint>

#include "BoxLink.h"
#include "ReadingPace.h"
#include "TickScheduler.h"

class ScheduledPace;

using ChannelReading = BoxResult<TChannelValues>;

// What a presence check saw, against the check before it.
struct BoxPresence {
  bool wasPresent = false;
  bool present = false;
  bool newArrival = false;  // the box arrived since, also when unplugged and back between two checks
};

class Acquisition : public QObject {
  Q_OBJECT

 public:
  explicit Acquisition(BoxLink& link, QObject* parent = nullptr);

  BoxLink& Link() { return link_; }
  // The last presence check's result (the link keeps it); false before the first.
  bool BoxPresent() const { return link_.Present(); }

  // Every second: the descriptor (asked as the box's driver expects; the answer is not used), the
  // presence test that gives an arrived box its firmware, and the last error; after
  // AskPresenceOnly, the presence test alone.
  ReadingPace& PresencePace() { return presence_; }
  // The live view: reads only while the last presence check saw the box.
  ReadingPace& LivePace() { return live_; }
  // The time recording's, at the interval the recording sets.
  ReadingPace& TimePace() { return time_; }
  // The XY page's, box or no box.
  ReadingPace& XyPace() { return xy_; }
  // The log's rows, drift-free; made once, stopped until started.
  ScheduledPace& ScheduleRows(std::chrono::nanoseconds interval, TickScheduler::Ends ends);

  // The presence pace's ticks ask for the box's presence only, with fewer requests than the window's
  // check (which emits PresenceChecked, then PresenceSeen).
  void AskPresenceOnly() { presenceOnly_ = true; }
  // The presence test alone; the log also asks it after a failed row.
  BoxPresence CheckPresenceOnly();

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
  void PresenceSeen(const BoxPresence& seen);
  // utc is taken just before the reading, sinceStart is the time since the rows' first tick.
  void RowReading(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
                  const ChannelReading& reading);

 private:
  void PresenceTick();
  void ReadRow();  // the row pace's due tick

  BoxLink& link_;
  bool presenceOnly_ = false;
  ReadingPace presence_;
  ReadingPace live_;
  ReadingPace time_;
  ReadingPace xy_;
  ScheduledPace* rows_ = nullptr;
};
