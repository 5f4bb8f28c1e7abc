/*
 * Turns the ticks of several paces into requests to the box and emits the results as signals. The
 * paces share one link, which keeps the last known presence: a presence check updates it, ReadLive
 * tests it, and the next check compares against it. The row pace joins only through ScheduleRows,
 * and its scheduler also gives each row its elapsed time.
 */
#include "Acquisition.h"

#include "ScheduledPace.h"

namespace {

constexpr int kPresencePeriodMs = 1000;
constexpr int kStartPeriodMs = 1000;  // until a subscriber sets the pace it needs

}  // namespace

Acquisition::Acquisition(BoxLink& link, QObject* parent)
    : QObject(parent),
      link_(link),
      presence_(kPresencePeriodMs, false, this),
      live_(kStartPeriodMs, false, this),
      time_(kStartPeriodMs, false, this),
      xy_(kStartPeriodMs, false, this) {
  presence_.setObjectName(QStringLiteral("presencePace"));
  live_.setObjectName(QStringLiteral("livePace"));
  time_.setObjectName(QStringLiteral("timePace"));
  xy_.setObjectName(QStringLiteral("xyPace"));
  connect(&presence_, &ReadingPace::Tick, this, &Acquisition::PresenceTick);
  connect(&live_, &ReadingPace::Tick, this, &Acquisition::ReadLive);
  connect(&time_, &ReadingPace::Tick, this, &Acquisition::ReadForTime);
  connect(&xy_, &ReadingPace::Tick, this, &Acquisition::ReadForXy);
}

// To be called once: rows_ keeps only the newest pace, while an earlier one would stay connected
// to ReadRow.
ScheduledPace& Acquisition::ScheduleRows(std::chrono::nanoseconds interval, TickScheduler::Ends ends) {
  rows_ = new ScheduledPace(interval, ends, this);
  rows_->setObjectName(QStringLiteral("rowPace"));
  connect(rows_, &ScheduledPace::Due, this, &Acquisition::ReadRow);
  return *rows_;
}

void Acquisition::PresenceTick() {
  if (presenceOnly_) {
    // CheckPresenceOnly returns its result without emitting it, so BoxWatch::Failed can act on a
    // direct call without Follow counting the same absence again.
    emit PresenceSeen(CheckPresenceOnly());
  } else {
    CheckPresence();
  }
}

void Acquisition::CheckPresence() {
  // The old presence and arrival count must be taken before the check, which can change both: 3
  // arrivals before and 4 after set newArrival.
  BoxPresence seen{.wasPresent = link_.Present()};
  const std::uint64_t arrivals = link_.Arrivals();
  link_.ReadDescriptor();
  seen.present = link_.CheckPresence();
  seen.newArrival = link_.Arrivals() != arrivals;
  const BoxResult<std::int32_t> error = link_.LastError();
  emit PresenceChecked(seen.present, error ? *error : 0);
  emit PresenceSeen(seen);
}

void Acquisition::ReadLive() {
  // Without a box nothing is emitted, not even a failure, unlike the time and XY readings.
  if (!link_.Present()) return;
  emit LiveReading(link_.ReadChannels());
}

void Acquisition::ReadForTime() {
  emit TimeReading(link_.ReadChannels());
}

void Acquisition::ReadForXy() {
  emit XyReading(link_.ReadChannels());
}

// The arrival count tells a box that was unplugged and plugged in again between two checks, which
// its presence alone does not show.
BoxPresence Acquisition::CheckPresenceOnly() {
  BoxPresence seen{.wasPresent = link_.Present()};
  const std::uint64_t arrivals = link_.Arrivals();
  seen.present = link_.CheckPresence();  // a box that newly arrived gets the firmware
  seen.newArrival = link_.Arrivals() != arrivals;
  return seen;
}

void Acquisition::ReadRow() {
  // Both times are fixed before the request, since C++ leaves the evaluation order of arguments
  // open. The cast truncates: 1999 ns becomes 1 us.
  const auto utc = std::chrono::system_clock::now();
  const auto sinceStart =
      std::chrono::duration_cast<std::chrono::microseconds>(rows_->Scheduler().SinceStart());
  emit RowReading(utc, sinceStart, link_.ReadChannels());
}
