#pragma once
// The XY recording's record, buffer size, point limit and pace table.

#include <array>
#include <cstdint>

#include "Readings.h"

// One slot per channel, index 0 for channel 1, in counts: every reading of the tick that stored the
// point, whichever channels were on the axes then.
using TXYRecord = TChannelValues;

// Room of the record buffer.
inline constexpr int XYRecordCapacity = 16384;
// A recording ends when a point arrives while it counts XYPointLimit - 1 points.
inline constexpr int XYPointLimit = 8191;

// The timer period in ms for each position of the pace track bar, slow to fast.
inline constexpr std::array<int, 5> XYTimeIntervals = {60000, 5000, 1000, 100, 10};
// The position at program start: 100 ms.
inline constexpr int XYDefaultSpeed = 3;
