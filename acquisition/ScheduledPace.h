#pragma once
// The log's row pace: tick k at start + k × interval (TickScheduler), however late a row was. A
// precise single-shot timer wakes it a moment before each deadline and the rest is slept, so that a
// row is read close to its deadline. At a due tick it asks its gate and, when the gate lets the tick
// through, emits Due: the acquisition that owns the pace reads then.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

#include "TickScheduler.h"

class ScheduledPace : public QObject {
  Q_OBJECT

 public:
  // Whether the tick that is due can be used. The subscriber's output is asked before the reading,
  // so that one that takes no row (a stalled pipe) costs no request to the box; a closed gate counts
  // the tick itself.
  using Gate = std::function<bool()>;

  ScheduledPace(std::chrono::nanoseconds interval, TickScheduler::Ends ends, QObject* parent = nullptr);

  TickScheduler& Scheduler() { return scheduler_; }
  const TickScheduler& Scheduler() const { return scheduler_; }
  void SetGate(Gate gate) { gate_ = std::move(gate); }

  // The first start makes tick 0 due now; a start after Stop passes over the deadlines that went by
  // meanwhile, uncounted. Either takes a tick that is due at once.
  void Start();
  void Stop();

 signals:
  void Due();
  // The duration or count is reached; no tick follows.
  void Finished();

 private:
  void Tick();
  void Arm();

  TickScheduler scheduler_;
  Gate gate_;
  QTimer timer_;
  bool running_ = false;
};
