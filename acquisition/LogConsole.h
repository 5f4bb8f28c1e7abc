#pragma once
// The log's standard error: its messages, each on a line of its own, and, on a terminal, a progress
// line kept under them and overwritten in place. Never waits for a reader that takes nothing.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class LogConsole {
 public:
  explicit LogConsole(std::FILE* err);

  // err is a terminal, where a progress line can be kept up to date.
  bool IsTerminal() const { return terminal_; }
  // "morlu812: line". A line that err does not take within a moment (a stalled pipe behind it) is
  // dropped rather than waited for.
  void Say(const std::string& line);
  // The same with the UTC time before it, for what happens while the log runs.
  void SayNow(const std::string& line);
  // Overwrites the progress line, cut to the terminal's width: a line that wraps could no longer be
  // overwritten.
  void ShowProgress(std::string line);

 private:
  std::FILE* err_;
  bool terminal_;
  bool progressShown_ = false;
};

// "2027-01-03T08:00:00.000Z line": the UTC time of now before line.
std::string WithUtcNow(const std::string& line);
// "1.234 s"
std::string SecondsText(std::chrono::nanoseconds span);
// "1 row", "2 rows"
std::string CountText(std::int64_t count, const char* one, const char* many);
