#pragma once
// One sample set of a time recording, and the size of the buffer that holds a recording.

#include <cstdint>

#include "Readings.h"

struct TTimeRecord {
  TChannelValues Values{};    // counts as ReadChannels delivered them, index 0 for channel 1
  std::uint32_t Elapsed = 0;  // ms from the recording's first sample to this one
};

// Room for the longest recording (the largest sample count of the duration table).
inline constexpr int TimeRecordCapacity = 1500;
