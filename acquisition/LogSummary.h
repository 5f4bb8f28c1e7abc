#pragma once
// The line a log ends with: "1200 rows in 12.000 s to log.csv, 3 missed ticks, 1 absence (0.400 s)",
// and a line for each logged channel: "channel 1: minimum 0.500 V, maximum 3.500 V, mean 2.000 V".
// A triggered log's says its captures in place of the file: "1200 rows in 12.000 s, 2 captures
// (log-1.csv, log-2.csv), 0 missed ticks, 0 absences".

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Readings.h"

struct LogFigures {
  std::int64_t rows = 0;
  std::chrono::nanoseconds elapsed{};  // since the first row
  std::string fileName;                // empty when the rows went to the network outputs only
  std::int64_t missed = 0;
  int absences = 0;
  std::chrono::nanoseconds absentTotal{};
  std::optional<int> captures;  // a triggered log's
  std::vector<std::string> captureFiles;
};

std::string LogSummary(const LogFigures& figures);

// The logged channels' least, greatest and mean value over the rows taken, exactly: the sums of
// their counts in 64 bits (a row a millisecond for 290 million years).
class ChannelTally {
 public:
  explicit ChannelTally(std::vector<int> channels);  // numbers from 1
  void Add(const TChannelValues& values);
  // None before the first row.
  std::vector<std::string> Lines() const;

 private:
  struct Figures {
    std::int32_t least = 0, greatest = 0;
    std::int64_t sum = 0;
  };
  std::vector<int> channels_;
  std::vector<Figures> figures_;
  std::int64_t rows_ = 0;
};
