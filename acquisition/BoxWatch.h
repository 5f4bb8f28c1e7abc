#pragma once
// The log's watch over the box: the rows run while it is there and has settled after its firmware,
// stop while it is gone, and go on when it is back. A box can leave (the presence check, or a failed
// row, shows it), arrive (given the firmware, then left to settle), be unplugged and plugged in again
// between two looks (its arrival count shows it; an absence like any other), or stay and not answer
// (its rows count as missed, said once as it begins and once as it ends). It follows the presence
// checks of the acquisition's presence pace, whoever runs it: the headless log's own, or the window's.

#include <QTimer>
#include <chrono>
#include <functional>

class Acquisition;
struct BoxPresence;
class LogConsole;
class ScheduledPace;
class TickScheduler;

class BoxWatch {
 public:
  // Told when the rows' duration or count went by while the box was away.
  using Ended = std::function<void()>;

  BoxWatch(Acquisition& acquisition, ScheduledPace& rows, LogConsole& console,
           std::chrono::milliseconds settle, Ended ended);

  // The first look at the box; then it follows each presence check.
  void Start();
  // A row was read and written.
  void Answered();
  // A row's reading failed: the box is gone, came back, or is there and silent.
  void Failed();
  // No more following; an absence that lasts until now is counted.
  void Stop();

  int Absences() const { return absences_; }
  std::chrono::nanoseconds AbsentTotal() const { return absentTotal_; }

 private:
  void Follow(const BoxPresence& seen);
  void Left();
  void Arrived();
  void CameBack();
  void Resume();

  Acquisition& acquisition_;
  ScheduledPace& rows_;
  TickScheduler& scheduler_;
  LogConsole& console_;
  std::chrono::milliseconds settle_;
  Ended ended_;
  QTimer settleTimer_;
  bool following_ = false;  // from Start to Stop: presence checks before or after are not the log's
  bool silent_ = false;     // present but not answering readings
  int absences_ = 0;
  std::chrono::nanoseconds absentSince_{};
  std::chrono::nanoseconds absentTotal_{};
};
