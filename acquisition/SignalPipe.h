#pragma once
// SIGINT, SIGTERM and SIGHUP turned into Qt signals on the event loop. The handler only writes the
// signal's number into a pipe (async-signal-safe); a QSocketNotifier reads it on the loop, where the
// real work may run. One instance at a time; the previous handlers come back when it goes.

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <memory>

class SignalPipe : public QObject {
  Q_OBJECT
 public:
  explicit SignalPipe(QObject* parent = nullptr);
  ~SignalPipe() override;

 signals:
  void stopRequested(int signal);  // SIGINT or SIGTERM
  void reopenRequested();          // SIGHUP

 private:
  void Drain();

  int fds_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction previous_[3]{};
};
