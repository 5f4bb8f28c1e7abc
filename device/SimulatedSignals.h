#pragma once
// The simulated box's eight signal generators, as counts of the 12-bit converter.

#include <array>
#include <cstdint>
#include <random>

#include "Readings.h"

class SimulatedSignals {
 public:
  static constexpr std::uint32_t DefaultNoiseSeed = 812;

  explicit SimulatedSignals(std::uint32_t noiseSeed = DefaultNoiseSeed) : noise_(noiseSeed) {}

  // The eight readings at `seconds` after the 8051 was released; channel 7's noise advances on
  // every call.
  std::array<int, ChannelCount> Counts(double seconds);

  // Volts to counts: the nearest millivolt, clamped to the converter's range.
  static int VoltsToCounts(double volts);

 private:
  std::mt19937 noise_;
};
