#pragma once
// A window-system timer with the classic switch and period: it fires OnTimer every Interval ms
// while Enabled. An Interval of 0 (or less) means the timer never fires, even when enabled;
// Qt would fire a 0 ms timer continuously.

#include <QObject>
#include <QTimer>
#include <functional>

class TTimer : public QObject {
  Q_OBJECT

 public:
  explicit TTimer(QObject* parent = nullptr, int interval = 1000, bool enabled = true);

  bool Enabled() const { return enabled_; }
  int Interval() const { return interval_; }
  void setEnabled(bool enabled);
  void setInterval(int interval);
  // Whether ticks are being delivered now: enabled with a period.
  bool IsTicking() const { return timer_.isActive(); }

  std::function<void(QObject* sender)> OnTimer;

 private:
  void Apply();

  QTimer timer_;
  int interval_;
  bool enabled_;
};
