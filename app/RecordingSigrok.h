#pragma once
// A time recording as a sigrok session, the values in volts, each channel named as the window
// names it. sigrok counts its rate in whole hertz: a recording whose rate is one (50 Hz at 20 ms)
// is written sample for sample; any other at the smallest whole rate its interval fits into a whole
// number of times (30 ms: 100 Hz; 57.6 s: 5 Hz), each sample held for its interval. Each sample
// starts at its own time, so a sample the box did not answer leaves the one before held for it.

#include <QByteArray>
#include <cstdint>
#include <span>

#include "TimeRecord.h"

class ChannelUnits;

// The whole rate for a sampling interval, and how many of its samples one interval spans.
struct SigrokRate {
  std::uint64_t hertz;
  int hold;
};
SigrokRate SigrokRateFor(int intervalMs);

// The session's bytes; empty for a recording without samples.
QByteArray TimeRecordingSigrok(std::span<const TTimeRecord> records, int intervalMs,
                               const ChannelUnits& units);
