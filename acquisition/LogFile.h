#pragma once
// The log's file as a sink of its rows: locked against a second logger, appended to row by row
// (AppendFile), flushed to the disk on a schedule, followed when another program moves, deletes or
// empties it (logrotate), and opened again on request (SIGHUP). A pipe whose reader does not keep up
// takes no row rather than holding up the pace; one that takes nothing for the stall limit gives up.

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AppendFile.h"
#include "CsvFormat.h"
#include "RowSink.h"
#include "WriterLock.h"

struct LogFilePlan {
  std::string path;                      // "-" is standard output
  std::chrono::milliseconds sync{1000};  // the longest written rows wait for the disk; 0: every row
  std::chrono::milliseconds stallLimit{10000};
  std::chrono::milliseconds followPeriod{500};  // how often the path is checked for the file
};

class LogFile : public RowSink {
 public:
  // Told, with the exit status, when the file cannot go on (said already): 1 a failure, 2 a file
  // with another header.
  using Failed = std::function<void(int status)>;
  // Takes what the file has to say: the headless log's standard error, or a window's status line.
  using Say = std::function<void(const std::string& line)>;

  LogFile(LogFilePlan plan, LogRowFormat format, Say say, Failed failed);
  ~LogFile() override;

  // Locks and opens the file; returns 0, or the exit status after saying why not.
  int Open();
  // The sync schedule and the following of the path.
  void Start();
  // Opens the file at the path again (log rotation); standard output stays what it is.
  void Reopen();

  bool Ready() override;
  bool Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
            const TChannelValues& values) override;
  // Follows the path a last time, so that the summary names the file the rows are in, and syncs.
  void End() override;

  // It has taken no row for the stall limit: its reader has most likely stopped for good.
  bool GaveUp() const { return gaveUp_; }
  std::string Name() const { return file_.Name(); }

 private:
  bool Lock();
  void SyncTick();
  void FollowTick();
  bool Check(const AppendFile::Result& result);  // says a failure and tells it; true when Ok
  void SayNow(const std::string& line) const;    // with the UTC time before it

  LogFilePlan plan_;
  LogRowFormat format_;
  Say say_;
  Failed failed_;
  AppendFile file_;
  WriterLock lock_;
  std::string row_;  // reused, so that a long log allocates nothing per row
  std::int64_t written_ = 0;
  bool dirty_ = false;                                                 // rows written since the last sync
  std::optional<std::chrono::steady_clock::time_point> stalledSince_;  // has taken no row since
  bool gaveUp_ = false;
  QTimer syncTimer_;
  QTimer followTimer_;
};
