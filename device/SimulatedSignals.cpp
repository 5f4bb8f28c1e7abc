/*
 * Computes the eight test signals as functions of time and turns volts into converter counts. Only
 * the noise keeps state between calls.
 */
#include "SimulatedSignals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// t mod period, for t >= 0.
double Phase(double seconds, double period) {
  return std::fmod(seconds, period);
}

}  // namespace

int SimulatedSignals::VoltsToCounts(double volts) {
  // Clamped while still a double, so the cast to int stays in range: 5.0 V gives 5000, then 4095.
  const double counts = std::nearbyint(CountsPerVolt * volts);
  return static_cast<int>(std::clamp(counts, 0.0, static_cast<double>(FullScaleCount)));
}

std::array<int, ChannelCount> SimulatedSignals::Counts(double seconds) {
  const double t = std::max(seconds, 0.0);
  const double angle = 2.0 * std::numbers::pi * 0.2 * t;

  // Rises from 0 to 4 V in two seconds and falls back in two: t = 1 and t = 3 both give 2.0 V,
  // 2000 counts.
  const double triangle = Phase(t, 4.0) < 2.0 ? 2.0 * Phase(t, 4.0) : 8.0 - 2.0 * Phase(t, 4.0);
  const double square = Phase(t, 2.0) < 1.0 ? 1.0 : 3.0;
  const double sawtooth = 4.095 * Phase(t, 10.0) / 10.0;
  // 1.000 V with up to 20 mV either way, in whole millivolts.
  const int noisyCounts = 980 + static_cast<int>(noise_() % 41);

  return {VoltsToCounts(2.0 + 1.5 * std::sin(angle)),
          VoltsToCounts(2.0 + 1.5 * std::cos(angle)),
          VoltsToCounts(triangle),
          VoltsToCounts(square),
          VoltsToCounts(sawtooth),
          VoltsToCounts(2.5),
          noisyCounts,
          VoltsToCounts(4.095)};
}
