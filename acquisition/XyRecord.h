#pragma once
// The XY recording's point limit and pace table.

#include <array>

// A recording ends when a point arrives while it counts XYPointLimit - 1 points.
inline constexpr int XYPointLimit = 8191;

// The timer period in ms for each position of the pace track bar, slow to fast.
inline constexpr std::array<int, 5> XYTimeIntervals = {60000, 5000, 1000, 100, 10};
// The position at program start: 100 ms.
inline constexpr int XYDefaultSpeed = 3;
