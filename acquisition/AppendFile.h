#pragma once
// A CSV file that survives a crash: each row reaches the file in one write on a descriptor opened
// with O_APPEND, so a row is either whole in the file or, when the process dies within the write, a
// torn last line that the next open cuts off (a whole row that only lacks its line end keeps it,
// with the line end added). Sync() flushes the data to the disk (fdatasync). An existing file is
// appended to only when it begins with the same header line.
//
// Other programs may act on the file meanwhile. One that empties it (logrotate's copytruncate) is
// noticed at the next row: the header goes in again, followed by the rows of the last seconds, among
// them those written between the other program's copy and its truncation. Follow() notices a file
// that was deleted, moved away or replaced, and goes on in a file at the path.
//
// A pipe, FIFO, socket or terminal is never waited for longer than WaitLimit; a FIFO without a
// reader is refused rather than waited for.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "RecentRows.h"
#include "SyncThread.h"
#include "SystemCalls.h"

class AppendFile {
 public:
  enum class Status {
    Ok,
    HeaderDiffers,  // an existing file with another header: left untouched
    Failed,         // cannot be opened or written
  };
  struct Result {
    Status status = Status::Ok;
    std::string message;  // names the file; empty when Ok
    std::string notice;   // something worth saying even when Ok: a torn last line was cut off
    int error = 0;        // the errno value behind a failure, for a message in another language
  };

  // The longest a write waits for a pipe, FIFO, socket or terminal to take it.
  static constexpr std::chrono::seconds WaitLimit{10};
  // How far back the rows go that are written again after the file was emptied: 5 s, and no more
  // than 5 s of rows at the shortest interval of a log.
  static constexpr std::chrono::seconds RewriteSpan{5};
  static constexpr std::size_t RewriteRows = 5000;

  AppendFile() = default;
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Whether a line (without its line end) is a whole row, for a last line that lacks its line end.
  using RowCheck = std::function<bool(std::string_view line)>;

  // path "-" is standard output (never inspected or closed). header includes its line end.
  // wholeRow tells a whole row from a torn one; by default IsWholeLogRow of the header.
  Result Open(const std::string& path, const std::string& header, RowCheck wholeRow = {});
  // For log rotation: a file moved away is followed by a new one with the header (as Follow does);
  // a FIFO is opened again.
  Result Reopen();
  // One row with its line end, in one write. On failure the file ends as it did before the row.
  Result Append(std::string_view row);
  // Whether the path still names the open file, whole: a file emptied by another program gets its
  // header and its last rows again; one deleted, moved away or replaced is followed by the file at
  // the path, new or existing (the notice says so). Rows written into a deleted file since the last
  // call go into the new one as well.
  Result Follow();
  // Whether a row would be taken at once: always for a file, and for a pipe or the like when it has
  // room (or has lost its reader, which the next Append reports).
  bool ReadyForRow() const;
  // Flushes to the disk and waits for it.
  Result Sync();
  // Asks for a flush on a thread of its own and returns at once; a failure shows at the next call.
  Result SyncInBackground();
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  std::string Name() const;  // the path, or "standard output"
  // False for standard output, which is only borrowed and never reopened.
  bool OwnsFile() const { return ownsFd_; }
  // A regular file of its own, which keeps the rows written to it (not a pipe, not standard output).
  bool IsRegularFile() const { return regular_; }

 private:
  using Clock = RecentRows::Clock;

  Result OpenPath(const std::string& path, const std::string& header);
  Result Inspect();  // header check and torn-tail cut of an existing regular file
  Result Write(std::string_view bytes);
  Result AfterShrinking(off_t size, std::size_t lastRow);
  bool WaitForRoom(Clock::time_point deadline) const;
  Result Failure(std::string_view doing, int error) const;
  int SyncNow();  // 0 or the errno value; under fdMutex_
  void SetFd(int fd, bool owns);

  std::string path_;
  std::string header_;
  RowCheck wholeRow_;
  std::mutex fdMutex_;  // held while the background flush uses fd_ and while fd_ changes
  int fd_ = -1;
  bool ownsFd_ = false;
  bool regular_ = false;    // a regular file of its own, whose content can be checked and cut
  mode_t kind_ = 0;         // the descriptor's file type (st_mode & S_IFMT)
  FileIdentity identity_;   // which file the descriptor holds
  off_t expectedSize_ = 0;  // the size after the last write, when nobody else changed it
  RecentRows recent_{RewriteSpan, RewriteRows};
  Clock::time_point lastSeen_;              // when the path was last seen to name the open file
  std::unique_ptr<SyncThread> syncThread_;  // started by the first background flush
};
