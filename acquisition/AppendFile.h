#pragma once
// A CSV file that survives a crash: each row reaches the file in one write on a descriptor opened
// with O_APPEND, so a row is either whole in the file or, when the process dies within the write, a
// torn last line that the next open cuts off. Sync() flushes the data to the disk (fdatasync).
// An existing file is appended to only when it begins with the same header line.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "SyncThread.h"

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

  AppendFile() = default;
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // path "-" is standard output (never inspected or closed). header includes its line end.
  Result Open(const std::string& path, const std::string& header);
  // Closes and opens the same path again, for log rotation: a file moved away is followed by a new
  // one with the header.
  Result Reopen();
  // One row with its line end, in one write. On failure the file ends as it did before the row.
  Result Append(std::string_view row);
  // Flushes to the disk and waits for it.
  Result Sync();
  // Asks for a flush on a thread of its own and returns at once; a failure shows at the next call.
  Result SyncInBackground();
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  // False for standard output, which is only borrowed and never reopened.
  bool OwnsFile() const { return ownsFd_; }

 private:
  Result Inspect();  // header check and torn-tail cut of an existing regular file
  Result Failure(std::string_view doing, int error) const;
  int SyncNow();  // 0 or the errno value; under fdMutex_
  void SetFd(int fd, bool owns);

  std::string path_;
  std::string header_;
  std::mutex fdMutex_;  // held while the background flush uses fd_ and while fd_ changes
  int fd_ = -1;
  bool ownsFd_ = false;
  bool regular_ = false;                    // a regular file, whose content can be checked and cut
  std::unique_ptr<SyncThread> syncThread_;  // started by the first background flush
};
