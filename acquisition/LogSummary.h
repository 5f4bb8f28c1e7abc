#pragma once
// The line a log ends with: "1200 rows in 12.000 s to log.csv, 3 missed ticks, 1 absence (0.400 s)".

#include <chrono>
#include <cstdint>
#include <string>

struct LogFigures {
  std::int64_t rows = 0;
  std::chrono::nanoseconds elapsed{};  // since the first row
  std::string fileName;                // empty when the rows went to the network outputs only
  std::int64_t missed = 0;
  int absences = 0;
  std::chrono::nanoseconds absentTotal{};
};

std::string LogSummary(const LogFigures& figures);
