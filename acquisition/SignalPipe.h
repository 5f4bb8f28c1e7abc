#pragma once
// SIGINT, SIGTERM and SIGHUP turned into Qt signals on the event loop. The handler only writes the
// signal's number into a pipe (async-signal-safe); a QSocketNotifier reads it on the loop, where the
// real work may run. SIGPIPE is ignored meanwhile, so that a reader that leaves shows as a failed
// write (EPIPE) that can be told, not as a silent end. One instance at a time; the previous handlers
// come back when it goes.
//
// The program holds these signals back from its first instruction on (HoldStopSignals), so that one
// that comes while it starts is neither lost nor deadly: it is delivered when the instance is made.

#include <QObject>
#include <memory>

// Blocks SIGINT, SIGTERM, SIGHUP and SIGPIPE for the calling thread and the threads it starts later;
// a signal that comes meanwhile waits.
void HoldStopSignals();
// Unblocks them again: one that waited is delivered now, to the handlers then in place.
void ReleaseStopSignals();

// Whether SIGINT or SIGTERM came: held back and waiting, or taken by a SignalPipe. A wait on
// something outside the program before its event loop runs (a broker's first answer) asks it at
// each turn and gives up, so that no such wait holds up a stop.
bool StopRequested();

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

  struct Hooks;  // what the system needs (a pipe and the handlers before ours, on POSIX)
  std::unique_ptr<Hooks> hooks_;
};
