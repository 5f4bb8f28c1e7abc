#include "ScheduledPace.h"

#include <time.h>

#include <algorithm>
#include <cerrno>

namespace {

using namespace std::chrono;

constexpr milliseconds kLongestWait = hours(1);
// The timer counts whole milliseconds and the event loop adds its own latency, so it is set to wake
// this much before the deadline; the rest is slept in Tick with clock_nanosleep, as a bare loop
// sleeps. The event loop is held for at most about twice this per row.
constexpr nanoseconds kWakeEarly = milliseconds(1);

nanoseconds SteadyNow() {
  return steady_clock::now().time_since_epoch();
}

// Sleeps to the deadline when it is near; steady_clock is CLOCK_MONOTONIC. A signal's handler only
// writes to the signal pipe, which the event loop reads after this row.
void SleepUntil(nanoseconds deadline) {
  const nanoseconds left = deadline - SteadyNow();
  if (left <= nanoseconds(0) || left > 2 * kWakeEarly + milliseconds(1)) return;
  const timespec at{static_cast<time_t>(deadline.count() / 1'000'000'000),
                    static_cast<long>(deadline.count() % 1'000'000'000)};
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

}  // namespace

ScheduledPace::ScheduledPace(nanoseconds interval, TickScheduler::Ends ends, QObject* parent)
    : QObject(parent), scheduler_(interval, ends, SteadyNow) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &ScheduledPace::Tick);
}

void ScheduledPace::Start() {
  if (scheduler_.Started()) {
    scheduler_.PassOver(scheduler_.Now());
  } else {
    scheduler_.Start();
  }
  running_ = true;
  Tick();
}

void ScheduledPace::Stop() {
  running_ = false;
  timer_.stop();
}

void ScheduledPace::Tick() {
  SleepUntil(scheduler_.NextDeadline());
  if (scheduler_.Due()) {
    if (!gate_ || gate_()) emit Due();
    // Stopped meanwhile (the log ended, or the box left or came back): a Start goes on.
    if (!running_) return;
  }
  if (scheduler_.Finished()) {
    Stop();
    emit Finished();
    return;
  }
  Arm();
}

void ScheduledPace::Arm() {
  const nanoseconds wait = scheduler_.NextDeadline() - scheduler_.Now() - kWakeEarly;
  // Long waits go in steps that a timer's int of milliseconds holds; an early wake-up finds nothing
  // due and waits on.
  timer_.start(std::clamp<milliseconds>(floor<milliseconds>(wait), milliseconds(0), kLongestWait));
}
