#pragma once
// Runs a flush to the disk on a thread of its own when asked, so that the caller does not wait for
// it. Measured: fdatasync of a log file on a busy disk takes 3 ms typically and 9 ms at worst, which
// a 10 ms row interval cannot absorb on the thread that reads the box.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class SyncThread {
 public:
  // sync returns 0 or an errno value; it runs on the thread.
  explicit SyncThread(std::function<int()> sync);
  ~SyncThread();
  SyncThread(const SyncThread&) = delete;
  SyncThread& operator=(const SyncThread&) = delete;

  // Asks for one flush; a flush already asked for and not yet begun covers this one too.
  void Request();
  // The error of the last flush that failed since the last call, or 0.
  int TakeError();

 private:
  void Loop();

  std::function<int()> sync_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  int error_ = 0;
  std::thread thread_;  // last: starts when the rest is ready
};
