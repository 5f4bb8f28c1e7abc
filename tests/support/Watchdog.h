#pragma once
// Ends the test program with a message when a step blocks for longer than it may, so that a hang
// fails the test at once instead of stalling the run until CTest gives up. A thread of its own
// waits for the step, on POSIX and Windows alike. On Linux the programs and servers the test started
// go with it: they would otherwise outlive it, a log running on and servers holding their ports and
// files, since an exit this abrupt runs no destructor that would end them.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#endif

class Watchdog {
 public:
  explicit Watchdog(unsigned seconds)
      : watcher_([this, seconds] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
            std::fputs("\nWatchdog: a step that must not block did not return; test failed.\n", stderr);
            std::fflush(stderr);
            KillChildren();
            std::_Exit(1);
          }
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    watcher_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  // Every process whose parent this one is, found in /proc (field 4 of stat, after the name in
  // parentheses, which may hold spaces).
  static void KillChildren() {
#ifdef __linux__
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      std::getline(stat, line);
      const auto closing = line.rfind(')');
      if (closing == std::string::npos) continue;
      char state = 0;
      long parent = 0;
      if (std::sscanf(line.c_str() + closing + 1, " %c %ld", &state, &parent) == 2 && parent == ::getpid())
        ::kill(static_cast<pid_t>(std::stol(name)), SIGKILL);
    }
#endif
  }

  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread watcher_;  // last: it starts once the rest is there
};
