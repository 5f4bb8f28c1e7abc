#pragma once
// Captures that a condition starts: armed, it keeps the rows of the pre-trigger time in a buffer;
// the row on which the start condition fires begins a capture, which gets the buffered rows first
// (as many as there are when the trigger comes before the pre-trigger time has passed since arming),
// then the trigger row and those after it, until the post-trigger time has passed (the rows less
// than that after the trigger row), the stop condition fires (on a row after the trigger row, which
// ends the capture as its last), or it is stopped by hand. Re-armed, it waits for the start
// condition to fire again: only once the value has cleared it by the hysteresis, so that a level
// that stays met, or noise around it, never starts the next capture.
//
// Plain rows in, plain calls out (CaptureSink): the headless log writes each capture to a file of
// its own, a recording page keeps it; neither needs a clock or the box to test.

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "Readings.h"
#include "TriggerCondition.h"

struct CaptureRow {
  std::chrono::system_clock::time_point utc;
  std::chrono::microseconds sinceStart{0};  // since the rows' first tick, as the log has it
  TChannelValues values{};
};

struct CapturePlan {
  TriggerCondition start;
  std::chrono::microseconds pre{0};               // rows from before the trigger row, by their times
  std::optional<std::chrono::microseconds> post;  // how long after the trigger row the capture lasts
  std::optional<TriggerCondition> stop;           // or until this fires
  bool rearm = false;                             // armed again after each capture
};

enum class CaptureEnd { Time, Condition, ByHand };

class CaptureSink {
 public:
  virtual ~CaptureSink() = default;
  // A capture begins (numbered from 1); its rows follow, the pre-trigger rows first, then `trigger`.
  // False when the sink cannot go on: it has said why, and nothing more is captured.
  virtual bool Begin(int number, const CaptureRow& trigger, int preRows) = 0;
  virtual bool Take(const CaptureRow& row) = 0;
  virtual void End(CaptureEnd why) = 0;
};

class TriggeredCapture {
 public:
  enum class State { Armed, Capturing, Idle };
  // A channel's value in a row, in its unit, as the conditions judge it.
  using ValueOf = std::function<double(int channel, const TChannelValues& values)>;

  // Armed.
  TriggeredCapture(CapturePlan plan, ValueOf value, CaptureSink& sink);

  // The next row; false when the sink could not go on (the capture is then idle).
  bool Take(const CaptureRow& row);
  // Ends a capture by hand, or disarms; no capture follows until Arm.
  void Stop();
  // Armed afresh: the next row that meets the start condition fires, whatever came before.
  void Arm();

  State Now() const { return state_; }
  int Captures() const { return captures_; }
  const CapturePlan& Plan() const { return plan_; }

 private:
  bool Armed(const CaptureRow& row);
  bool Capturing(const CaptureRow& row);
  void EndCapture(CaptureEnd why);

  CapturePlan plan_;
  ValueOf value_;
  CaptureSink& sink_;
  TriggerEdge start_;
  std::optional<TriggerEdge> stop_;
  std::deque<CaptureRow> before_;  // the pre-trigger time's rows while armed
  std::chrono::microseconds triggeredAt_{0};
  State state_ = State::Armed;
  int captures_ = 0;
};
