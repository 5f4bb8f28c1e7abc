#pragma once
// morlu812 --log: rows on a schedule into a crash-safe file, on a QtCore event loop, while the box
// comes and goes. Ends at the duration or count, or on SIGINT/SIGTERM, with a summary line; SIGHUP
// reopens the file. Its rows and presence checks are its own Acquisition's, which it follows. Nothing
// in it waits for a reader: a pipe that takes no rows costs ticks, counted as missed, until it has
// taken none for a while, and then ends the log.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "AppendFile.h"
#include "BoxLink.h"
#include "CsvFormat.h"
#include "LogSettings.h"
#include "Settle.h"
#include "TickScheduler.h"

class Acquisition;
struct BoxPresence;
class NetworkOutputs;
class QEventLoop;
class QLockFile;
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
  int Absences() const { return absences_; }

 private:
  bool Lock();
  void FollowBox(const BoxPresence& seen);
  void BoxLeft();
  void BoxArrived();
  void BoxCameBack();
  void Resume();
  bool OutputTakesRow();
  void TakeRow(std::chrono::system_clock::time_point utc, std::chrono::microseconds since,
               const BoxResult<TChannelValues>& values);
  void SyncTick();
  void FollowTick();
  void ProgressTick();
  void Reopen();
  void Finish(int status);
  bool Check(const AppendFile::Result& result);  // says a failure and finishes; true when Ok
  void Say(const std::string& line);
  std::string Now() const;
  std::string Summary() const;
  bool StartNetworkOutputs();

  LogSettings settings_;
  // Held apart, so that this header declares no signals of its own: the bus emulation's code is built
  // without Qt's keywords.
  std::unique_ptr<Acquisition> acquisition_;
  ScheduledPace& rows_;
  TickScheduler& scheduler_;  // the row pace's
  std::FILE* err_;
  Timing timing_;
  bool terminal_;  // err is a terminal: a progress line is kept up to date
  bool progressShown_ = false;

  LogRowFormat format_;
  AppendFile file_;
  std::unique_ptr<QLockFile> lock_;
  std::string row_;  // reused, so that a long log allocates nothing per row
  TChannelValues last_{};

  QTimer settleTimer_;
  QTimer syncTimer_;
  QTimer followTimer_;
  QTimer progressTimer_;
  std::unique_ptr<SignalPipe> signals_;
  QEventLoop* loop_ = nullptr;

  bool silent_ = false;  // present but not answering readings
  bool dirty_ = false;   // rows written since the last sync
  int absences_ = 0;
  std::chrono::nanoseconds absentSince_{};
  std::chrono::nanoseconds absentTotal_{};
  std::optional<std::chrono::nanoseconds> stalledSince_;  // the output has taken no row since
  bool finished_ = false;
  int status_ = 0;

  std::unique_ptr<NetworkOutputs> network_;  // --mqtt, --influx: offered each row written
};

// Runs the log on link's box. Returns the exit status.
int RunHeadlessLog(const LogSettings& settings, BoxLink& link);
