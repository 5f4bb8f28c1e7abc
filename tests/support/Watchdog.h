#pragma once
// Ends the test program with a message when a step blocks for longer than it may, so that a hang
// fails the test at once instead of stalling the run until CTest gives up.

#include <signal.h>
#include <unistd.h>

class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) {
    struct sigaction action {};
    action.sa_handler = &Bark;
    sigaction(SIGALRM, &action, &previous_);
    alarm(seconds);
  }
  ~Watchdog() {
    alarm(0);
    sigaction(SIGALRM, &previous_, nullptr);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  static void Bark(int) {
    static const char message[] = "\nWatchdog: a step that must not block did not return; test failed.\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
  }

  struct sigaction previous_ {};
};
