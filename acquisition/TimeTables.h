#pragma once
// The time page's constant tables, indexed by the row of the duration list: how long a recording
// runs, how many samples it takes, and the division of its time axis (0 leaves the diagram to
// divide the axis into ten steps).

#include <array>

#include "TimeRecord.h"

inline constexpr int TimeRowCount = 23;

// The duration list's entries as shown, the one-digit ones led by two blanks.
inline constexpr std::array<const char*, TimeRowCount> TimeDurationNames = {
    "  1 Sekunde", "  2 Sekunden", "  5 Sekunden", "10 Sekunden", "20 Sekunden", "30 Sekunden",
    "50 Sekunden", "60 Sekunden",  "  2 Minuten",  "  5 Minuten", "10 Minuten",  "20 Minuten",
    "30 Minuten",  "50 Minuten",   "60 Minuten",   "  2 Stunden", "  3 Stunden", "  4 Stunden",
    "  6 Stunden", "  8 Stunden",  "10 Stunden",   "12 Stunden",  "24 Stunden",
};

// Recording duration in ms.
inline constexpr std::array<int, TimeRowCount> DurationTable = {
    1000,     2000,     5000,     10000,    20000,    30000,    50000,    60000,
    120000,   300000,   600000,   1200000,  1800000,  3000000,  3600000,  7200000,
    10800000, 14400000, 21600000, 28800000, 36000000, 43200000, 86400000,
};

// Samples per recording.
inline constexpr std::array<int, TimeRowCount> SampleCountTable = {
    50,   100,  250,  500,  1000, 1000, 1000, 1000, 1000, 1000, 1000, 1500,
    1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500,
};

// The time axis' grid step in seconds.
inline constexpr std::array<int, TimeRowCount> TimeDivisionTable = {
    0, 0, 0, 0, 0, 2, 5, 5, 10, 30, 50, 100, 200, 500, 600, 0, 0, 0, 0, 0, 0, 0, 0,
};

// The sampling interval divides every duration, every duration is a whole number of seconds, and
// no recording outgrows the buffer.
constexpr bool TimeTablesFit() {
  for (int row = 0; row < TimeRowCount; ++row) {
    if (DurationTable[row] % SampleCountTable[row] != 0 || DurationTable[row] % 1000 != 0) return false;
    if (SampleCountTable[row] > TimeRecordCapacity) return false;
  }
  return true;
}
static_assert(TimeTablesFit());
