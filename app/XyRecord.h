#pragma once
// The XY recording's record, buffer size, limits and pace table.

#include <array>
#include <cstdint>

#include "Readings.h"
#include "TColor.h"

// One slot per channel, index 0 for channel 1, in counts: every reading of the tick that stored the
// point, whichever channels were on the axes then.
using TXYRecord = TChannelValues;

// Room of the record buffer.
inline constexpr int XYRecordCapacity = 16384;
// A recording ends when a point arrives while XYCount has reached XYPointLimit - 1.
inline constexpr int XYPointLimit = 8191;
// The maximum of the point memory gauge.
inline constexpr int XYGaugeMaximum = 8192;
// Pen colour of the recorded curve.
inline constexpr TColor XYLineColor = clLime;
// The redraw draws no reading above this count.
inline constexpr std::int32_t XYRedrawLimit = 4094;

// The timer period in ms for each position of the pace track bar, slow to fast.
inline constexpr std::array<int, 5> XYTimeIntervals = {60000, 5000, 1000, 100, 10};
