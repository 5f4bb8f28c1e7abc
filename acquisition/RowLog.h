#pragma once
// A log's rows, wherever it runs: on an acquisition's scheduled row pace (drift-free, tick k at
// start + k × interval), while its box watch lets them run, into the log file and the network outputs
// (--log, --mqtt, --influx), then any further sink, in that order; a closing summary, with each logged
// channel's least, greatest and mean value. The headless log runs one on its own acquisition; the window runs
// one on the acquisition its pages read from, so that a log from the window has the same schedule, rows and
// bytes as one without it.
//
// Nothing in it waits for a reader: a pipe that takes no rows costs ticks, counted as missed, until it
// has taken none for a while, and then ends the log. A sink that cannot go on ends it too.

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

#include "BoxResult.h"
#include "BoxWatch.h"
#include "LogConsole.h"
#include "LogSettings.h"
#include "LogSummary.h"
#include "RowSink.h"
#include "Settle.h"
#include "TickScheduler.h"

class Acquisition;
class CaptureFiles;
class LogFile;
class NetworkOutputs;
class ScheduledPace;

struct LogTiming {
  // The headless log's presence checks, as the window's one-second tick; the window keeps its own.
  std::chrono::milliseconds presencePeriod{1000};
  std::chrono::milliseconds settle = kFirmwareSettleTime;
  std::chrono::milliseconds stallLimit{10000};  // how long a pipe may take no rows before the log ends
  std::chrono::milliseconds followPeriod{500};  // how often the path is checked for the file
};

class RowLog : public QObject {
  Q_OBJECT

 public:
  // Told once, with the exit status, when the log has ended and said its summary: 0 done, 1 a file,
  // box or network failure, or another logger on the file, 2 a file whose header differs.
  using Ended = std::function<void(int status)>;

  // The acquisition's presence pace must run (the window's check, or the headless log's presence-only
  // one): the box watch follows what it sees.
  RowLog(LogSettings settings, Acquisition& acquisition, LogConsole& console, LogTiming timing = {});
  ~RowLog() override;

  // Reaches the network outputs and opens the file (with a trigger: arms it); 0, or the exit status
  // after saying why not.
  int Open();
  // A sink after the file and the network outputs.
  void Add(RowSink& sink) { sinks_.Add(sink); }
  // The box watch and the file's schedules; the rows follow once the box is there and has settled.
  void Start(Ended ended = {});
  // Opens the file at its path again (SIGHUP, log rotation).
  void Reopen();
  // Ends the log: no more rows, the sinks' last flush, the summary.
  void Finish(int status);

  bool Finished() const { return finished_; }
  int Status() const { return status_; }
  const TickScheduler& Scheduler() const { return scheduler_; }
  int Absences() const { return box_.Absences(); }

 private:
  bool RowWanted();  // the row pace's gate
  void TakeRow(std::chrono::system_clock::time_point utc, std::chrono::microseconds since,
               const BoxResult<TChannelValues>& values);
  void Fail(int status);  // a sink cannot go on
  bool StartNetworkOutputs(SecondsPrecision precision);

  LogSettings settings_;
  LogTiming timing_;
  LogConsole& console_;
  ScheduledPace& rows_;
  TickScheduler& scheduler_;  // the row pace's
  BoxWatch box_;
  std::unique_ptr<LogFile> file_;            // none without a path: the rows go to the network only
  std::unique_ptr<CaptureFiles> captures_;   // with a trigger, instead of the file
  std::unique_ptr<NetworkOutputs> network_;  // --mqtt, --influx
  RowSinks sinks_;                           // in this order: the file, the network outputs, the rest
  ChannelTally tally_;                       // of the rows the sinks took, for the summary
  Ended ended_;
  bool finished_ = false;
  int status_ = 0;
};
