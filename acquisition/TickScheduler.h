#pragma once
// When rows are due: tick k at start + k × interval on a monotonic clock. A late reading does not
// shift the later deadlines; deadlines that passed unseen are skipped and counted, never caught up
// in a burst. The clock is injected, so that tests drive time by hand.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class TickScheduler {
 public:
  using Clock = std::function<std::chrono::nanoseconds()>;  // monotonic
  struct Ends {
    std::optional<std::chrono::nanoseconds> duration;  // ticks due before start + duration
    std::optional<std::int64_t> count;                 // rows taken
  };

  TickScheduler(std::chrono::nanoseconds interval, Ends ends, Clock clock);

  // Tick 0 is due now.
  void Start();
  bool Started() const { return started_; }

  // The tick to take now, if one is due: the latest deadline that has passed, the unseen ones before
  // it counted as missed. Nothing while the next deadline lies ahead or after the end.
  std::optional<std::int64_t> Due();
  // A row was written for the tick Due gave.
  void RowTaken() { ++taken_; }
  // The tick Due gave brought no row (the box did not answer): it counts as missed.
  void RowMissed() { ++missed_; }
  // Passes over every deadline before until without counting it missed (while the box is away).
  void PassOver(std::chrono::nanoseconds until);

  bool Finished() const;
  // The clock time of the next deadline.
  std::chrono::nanoseconds NextDeadline() const { return start_ + next_ * interval_; }
  std::chrono::nanoseconds Now() const { return clock_(); }
  std::chrono::nanoseconds SinceStart() const { return clock_() - start_; }

  std::int64_t Rows() const { return taken_; }
  std::int64_t Missed() const { return missed_; }
  std::int64_t PassedOver() const { return passedOver_; }

 private:
  std::int64_t EndTick() const;  // the first tick past the duration; INT64_MAX without one

  std::chrono::nanoseconds interval_;
  Ends ends_;
  Clock clock_;
  bool started_ = false;
  std::chrono::nanoseconds start_{};
  std::int64_t next_ = 0;  // the first deadline not yet handled
  std::int64_t taken_ = 0;
  std::int64_t missed_ = 0;
  std::int64_t passedOver_ = 0;
};
