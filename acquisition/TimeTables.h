#pragma once
// The time page's constant tables, indexed by the row of the duration list: how long a recording
// runs, how many samples it takes, and the division of its time axis (0 leaves the diagram to
// divide the axis into ten steps).

#include <QtGlobal>
#include <array>

#include "TimeRecord.h"

inline constexpr int TimeRowCount = 23;

// The duration list's entries as shown, the one-digit ones led by two blanks; the time page shows
// them in the window's language.
inline constexpr std::array<const char*, TimeRowCount> TimeDurationNames = {
    QT_TRANSLATE_NOOP("TimePage", "  1 Sekunde"),  QT_TRANSLATE_NOOP("TimePage", "  2 Sekunden"),
    QT_TRANSLATE_NOOP("TimePage", "  5 Sekunden"), QT_TRANSLATE_NOOP("TimePage", "10 Sekunden"),
    QT_TRANSLATE_NOOP("TimePage", "20 Sekunden"),  QT_TRANSLATE_NOOP("TimePage", "30 Sekunden"),
    QT_TRANSLATE_NOOP("TimePage", "50 Sekunden"),  QT_TRANSLATE_NOOP("TimePage", "60 Sekunden"),
    QT_TRANSLATE_NOOP("TimePage", "  2 Minuten"),  QT_TRANSLATE_NOOP("TimePage", "  5 Minuten"),
    QT_TRANSLATE_NOOP("TimePage", "10 Minuten"),   QT_TRANSLATE_NOOP("TimePage", "20 Minuten"),
    QT_TRANSLATE_NOOP("TimePage", "30 Minuten"),   QT_TRANSLATE_NOOP("TimePage", "50 Minuten"),
    QT_TRANSLATE_NOOP("TimePage", "60 Minuten"),   QT_TRANSLATE_NOOP("TimePage", "  2 Stunden"),
    QT_TRANSLATE_NOOP("TimePage", "  3 Stunden"),  QT_TRANSLATE_NOOP("TimePage", "  4 Stunden"),
    QT_TRANSLATE_NOOP("TimePage", "  6 Stunden"),  QT_TRANSLATE_NOOP("TimePage", "  8 Stunden"),
    QT_TRANSLATE_NOOP("TimePage", "10 Stunden"),   QT_TRANSLATE_NOOP("TimePage", "12 Stunden"),
    QT_TRANSLATE_NOOP("TimePage", "24 Stunden"),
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
