#pragma once
// morlu812 --log: rows on a schedule into a crash-safe file, on a QtCore event loop, while the box
// comes and goes. Ends at the duration or count, or on SIGINT/SIGTERM, with a summary line; SIGHUP
// reopens the file. Its rows and presence checks are its own Acquisition's, which it follows.
//
// What it puts together: the firmware, its acquisition's presence-only checks, the log's rows
// (RowLog: the box watch, the file, the network outputs), the progress line, the signals and the
// event loop.

#include <QObject>
#include <cstdio>
#include <memory>

#include "BoxLink.h"
#include "LogConsole.h"
#include "LogSettings.h"
#include "ProgressLine.h"
#include "RowLog.h"

class Acquisition;
class QEventLoop;
class SignalPipe;

using HeadlessLogTiming = LogTiming;

class HeadlessLog : public QObject {
  Q_OBJECT
 public:
  using Timing = HeadlessLogTiming;

  // err takes the messages, the summary and, when it is a terminal, the progress line.
  HeadlessLog(LogSettings settings, BoxLink& link, std::FILE* err = stderr, Timing timing = {});
  ~HeadlessLog() override;

  // Runs the log on a local event loop and returns the exit status: 0 done, 1 a file, firmware or
  // box failure, or another logger on the file, 2 a file whose header differs.
  int Run();

  const TickScheduler& Scheduler() const { return log_->Scheduler(); }
  int Absences() const { return log_->Absences(); }

 private:
  LogSettings settings_;
  // Held apart, so that this header declares no signals of its own: the bus emulation's code is built
  // without Qt's keywords.
  std::unique_ptr<Acquisition> acquisition_;
  LogConsole console_;
  std::unique_ptr<RowLog> log_;
  ProgressLine progress_;
  std::unique_ptr<SignalPipe> signals_;
};

// Runs the log on link's box. Returns the exit status.
int RunHeadlessLog(const LogSettings& settings, BoxLink& link);
