#pragma once
// One pace at which the box is read: a period in ms and a switch, with the classic timer's rules.
// A period of 0 (or less) never ticks, even when switched on (Qt would tick a 0 ms timer
// continuously), and a changed period starts counting afresh.

#include <QObject>
#include <QTimer>

class ReadingPace : public QObject {
  Q_OBJECT

 public:
  explicit ReadingPace(int interval, bool enabled, QObject* parent = nullptr);

  bool Enabled() const { return enabled_; }
  int Interval() const { return interval_; }
  void setEnabled(bool enabled);
  void setInterval(int interval);
  // Whether ticks are being delivered now: switched on with a period.
  bool IsTicking() const { return timer_.isActive(); }

 signals:
  void Tick();

 private:
  void Apply();

  QTimer timer_;
  int interval_;
  bool enabled_;
};
