/*
 * Emits Tick from a precise timer; the constructor and both setters go through Apply, which starts
 * or stops it from the switch and the period together.
 */
#include "ReadingPace.h"

ReadingPace::ReadingPace(int interval, bool enabled, QObject* parent)
    : QObject(parent), interval_(interval), enabled_(enabled) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &ReadingPace::Tick);
  Apply();
}

void ReadingPace::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Apply();
}

void ReadingPace::setInterval(int interval) {
  // Without this check, setting the same period again would restart it and delay the next tick.
  if (interval == interval_) return;
  interval_ = interval;
  Apply();
}

void ReadingPace::Apply() {
  if (enabled_ && interval_ > 0)
    timer_.start(interval_);  // restarts the period, as a changed interval does in the classic timer
  else
    timer_.stop();
}
