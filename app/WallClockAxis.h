#pragma once
// The file page's time axis for a file that knows when its first row was taken: the local time of
// day at round steps (1, 2, 5, 10, 15, 30 s; 1, 2, 5, 10, 15, 30 min; 1, 2, 3, 6, 12 h; days), the
// finest whose labels fit side by side. "14:03:20" for steps of seconds, "14:03" from a minute on,
// "14:03:20.5" (the locale's decimal sign) below a second; where the shown span reaches into another
// day, the first label and the first of each new day carry the date as well ("17.12. 00:00"), and
// steps of days are the dates alone.

#include <QString>
#include <chrono>
#include <cstdint>
#include <vector>

#include "Diagram.h"

struct WallClockTicks {
  std::int64_t stepMicroseconds = 0;
  std::vector<DiagramTick> ticks;  // values in seconds since `first`
};

// The ticks for an axis of seconds since `first` (a wall-clock time), shown as the room says.
WallClockTicks WallClockAxis(std::chrono::system_clock::time_point first, const DiagramTickRoom& room);

// "15.12.2026 22:30:07.250": the local date and time `seconds` after `first`, with `decimals`
// places of the second (0 to 6), for the cursor.
QString WallClockText(std::chrono::system_clock::time_point first, double seconds, int decimals);
