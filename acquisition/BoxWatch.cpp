#include "BoxWatch.h"

#include "Acquisition.h"
#include "LogConsole.h"
#include "ScheduledPace.h"

BoxWatch::BoxWatch(Acquisition& acquisition, ScheduledPace& rows, LogConsole& console,
                   std::chrono::milliseconds settle, Ended ended)
    : acquisition_(acquisition),
      rows_(rows),
      scheduler_(rows.Scheduler()),
      console_(console),
      settle_(settle),
      ended_(std::move(ended)) {
  QObject::connect(&acquisition_, &Acquisition::PresenceSeen, &settleTimer_, [this](const BoxPresence& seen) {
    if (following_) Follow(seen);
  });
  settleTimer_.setSingleShot(true);
  QObject::connect(&settleTimer_, &QTimer::timeout, [this] { Resume(); });
}

void BoxWatch::Start() {
  following_ = true;
  if (acquisition_.CheckPresenceOnly().present) {  // a box that is there gets the firmware
    settleTimer_.start(settle_);
  } else {
    console_.Say("waiting for the box");
  }
}

void BoxWatch::Answered() {
  if (silent_) console_.SayNow("the box answers again");
  silent_ = false;
}

// Either the box is gone (or went and came back, which only its arrival shows), or it is there and
// silent.
void BoxWatch::Failed() {
  const BoxPresence seen = acquisition_.CheckPresenceOnly();
  if (!seen.present) {
    Left();
  } else if (seen.newArrival) {
    CameBack();
  } else {
    if (!silent_) console_.SayNow("the box does not answer; its rows are counted as missed");
    silent_ = true;
  }
}

void BoxWatch::Stop() {
  following_ = false;
  settleTimer_.stop();
  if (!acquisition_.BoxPresent() && absences_ > 0) absentTotal_ += scheduler_.Now() - absentSince_;
}

void BoxWatch::Follow(const BoxPresence& seen) {
  if (seen.wasPresent && !seen.present) Left();
  if (!seen.wasPresent && seen.present) Arrived();
  if (seen.wasPresent && seen.present && seen.newArrival) CameBack();
  if (!seen.present && scheduler_.Started()) {
    scheduler_.PassOver(scheduler_.Now());
    if (scheduler_.Finished()) ended_();
  }
}

void BoxWatch::Left() {
  rows_.Stop();
  settleTimer_.stop();
  silent_ = false;
  ++absences_;
  absentSince_ = scheduler_.Now();
  console_.SayNow("the box is gone; no rows until it is back");
}

void BoxWatch::Arrived() {
  if (absences_ > 0) {
    absentTotal_ += scheduler_.Now() - absentSince_;
    console_.SayNow("the box is back, firmware sent again");
  } else {
    console_.SayNow("the box is there, firmware sent");
  }
  settleTimer_.start(settle_);
}

// Unplugged and plugged in again between two looks at it: an absence of unknown length that counts
// like any other; the box came back without its firmware and got it.
void BoxWatch::CameBack() {
  rows_.Stop();
  silent_ = false;
  ++absences_;
  console_.SayNow("the box was unplugged and is back, firmware sent again");
  settleTimer_.start(settle_);
}

void BoxWatch::Resume() {
  if (!acquisition_.BoxPresent() || !following_) return;
  rows_.Start();
}
