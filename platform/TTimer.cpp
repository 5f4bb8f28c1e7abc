/*
 * The constructor and both setters lead into Apply, which starts or stops the QTimer from the
 * stored switch and period; setting a value already held returns early and leaves the running
 * period undisturbed.
 */
#include "TTimer.h"

TTimer::TTimer(QObject* parent, int interval, bool enabled)
    : QObject(parent), interval_(interval), enabled_(enabled) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (OnTimer) OnTimer(this);
  });
  Apply();
}

void TTimer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Apply();
}

void TTimer::setInterval(int interval) {
  if (interval == interval_) return;
  interval_ = interval;
  Apply();
}

void TTimer::Apply() {
  if (enabled_ && interval_ > 0)
    timer_.start(interval_);  // restarts the period, as a changed interval does in the classic timer
  else
    timer_.stop();
}
