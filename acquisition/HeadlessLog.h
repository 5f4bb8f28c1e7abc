#pragma once
// morlu812 --log: rows on a schedule into a crash-safe file, on a QtCore event loop, while the box
// comes and goes. Ends at the duration or count, or on SIGINT/SIGTERM, with a summary line; SIGHUP
// reopens the file. Its rows and presence checks are its own Acquisition's, which it follows. Nothing
// in it waits for a reader: a pipe that takes no rows costs ticks, counted as missed, until it has
// taken none for a while, and then ends the log.
//
// What it puts together: the box watch, the sinks of the rows (the log file, the network outputs,
// the progress line), the signals and the closing summary.

#include <QObject>
#include <chrono>
#include <cstdio>
#include <memory>

#include "BoxLink.h"
#include "BoxWatch.h"
#include "LogConsole.h"
#include "LogSettings.h"
#include "ProgressLine.h"
#include "RowSink.h"
#include "Settle.h"
#include "TickScheduler.h"

class Acquisition;
class LogFile;
class NetworkOutputs;
class QEventLoop;
class ScheduledPace;
class SignalPipe;

struct HeadlessLogTiming {
  std::chrono::milliseconds presencePeriod{1000};  // as the window's one-second tick
  std::chrono::milliseconds settle = kFirmwareSettleTime;
  std::chrono::milliseconds stallLimit{10000};  // how long a pipe may take no rows before the log ends
  std::chrono::milliseconds followPeriod{500};  // how often the path is checked for the file
};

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

  const TickScheduler& Scheduler() const { return scheduler_; }
  int Absences() const { return box_.Absences(); }

 private:
  bool RowWanted();  // the row pace's gate
  void TakeRow(std::chrono::system_clock::time_point utc, std::chrono::microseconds since,
               const BoxResult<TChannelValues>& values);
  void Fail(int status);  // a sink cannot go on
  void Finish(int status);
  bool StartNetworkOutputs(SecondsPrecision precision);

  LogSettings settings_;
  // Held apart, so that this header declares no signals of its own: the bus emulation's code is built
  // without Qt's keywords.
  std::unique_ptr<Acquisition> acquisition_;
  ScheduledPace& rows_;
  TickScheduler& scheduler_;  // the row pace's
  Timing timing_;
  LogConsole console_;
  BoxWatch box_;
  std::unique_ptr<LogFile> file_;            // none without a path: the rows go to the network only
  std::unique_ptr<NetworkOutputs> network_;  // --mqtt, --influx
  ProgressLine progress_;
  RowSinks sinks_;  // in this order: the file, the network outputs, the progress line
  std::unique_ptr<SignalPipe> signals_;
  QEventLoop* loop_ = nullptr;
  bool finished_ = false;
  int status_ = 0;
};

// Runs the log on link's box. Returns the exit status.
int RunHeadlessLog(const LogSettings& settings, BoxLink& link);
