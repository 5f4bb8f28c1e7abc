#pragma once
// What a reading is: one of eight channels, a count of the 12-bit converter, one count per millivolt.

#include <array>
#include <cstdint>

inline constexpr int ChannelCount = 8;
// The converter's largest reading; 0 to FullScaleCount spans the meters' and bars' range.
inline constexpr std::int32_t FullScaleCount = 4095;
inline constexpr double CountsPerVolt = 1000.0;

// The eight readings, index 0 for channel 1; normally 0..FullScaleCount counts.
using TChannelValues = std::array<std::int32_t, ChannelCount>;

// Counts in volts, in double precision, as the diagrams and the clipboard texts take them.
constexpr double CountsToVolts(double counts) {
  return counts / CountsPerVolt;
}
