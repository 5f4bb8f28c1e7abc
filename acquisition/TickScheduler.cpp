/*
 * Turns clock readings into tick numbers. Within a run next_ only moves forward, and a deadline it
 * leaves behind was returned by Due, counted as missed or counted as passed over.
 */
#include "TickScheduler.h"

#include <algorithm>
#include <limits>
#include <utility>

TickScheduler::TickScheduler(std::chrono::nanoseconds interval, Ends ends, Clock clock)
    : interval_(interval), ends_(ends), clock_(std::move(clock)) {}

void TickScheduler::Start() {
  start_ = clock_();
  next_ = 0;
  started_ = true;
}

std::int64_t TickScheduler::EndTick() const {
  if (!ends_.duration) return std::numeric_limits<std::int64_t>::max();
  // 25 ms at an interval of 10 ms give 3: ticks 0, 1 and 2 are due at 0, 10 and 20 ms.
  return (*ends_.duration + interval_ - std::chrono::nanoseconds(1)) / interval_;  // ceiling
}

std::optional<std::int64_t> TickScheduler::Due() {
  if (!started_ || Finished()) return std::nullopt;
  const std::chrono::nanoseconds now = clock_();
  if (now < NextDeadline()) return std::nullopt;
  // With next_ at 2 and 57 ms gone at 10 ms, latest is 5: three ticks count as missed and next_
  // becomes 6.
  const std::int64_t latest = std::min((now - start_) / interval_, EndTick() - 1);
  missed_ += latest - next_;
  next_ = latest + 1;
  return latest;
}

void TickScheduler::PassOver(std::chrono::nanoseconds until) {
  if (!started_ || until <= NextDeadline()) return;
  // The first deadline at or after until.
  const std::int64_t first =
      std::min((until - start_ + interval_ - std::chrono::nanoseconds(1)) / interval_, EndTick());
  passedOver_ += first - next_;
  next_ = first;
}

bool TickScheduler::Finished() const {
  if (ends_.count && taken_ >= *ends_.count) return true;
  return next_ >= EndTick();
}
