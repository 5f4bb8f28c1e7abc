#pragma once
// What a headless reading or log was asked to do.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CsvFormat.h"

struct ReadSettings {
  std::vector<int> channels{1, 2, 3, 4, 5, 6, 7, 8};
  DecimalStyle decimalStyle = DecimalStyle::Point;
  bool firmwareNeeded = true;  // false for the simulated box, which works without the firmware file
};

struct LogSettings : ReadSettings {
  std::string path;  // "-" is standard output
  std::chrono::milliseconds interval{1000};
  std::optional<std::chrono::milliseconds> duration;  // from the first row on; no end when neither is set
  std::optional<std::int64_t> count;
  std::chrono::milliseconds sync{1000};  // the longest time written rows wait for the disk; 0: every row
};
