#include "AxisRange.h"

#include <algorithm>
#include <cmath>
#include <tuple>

int AxisRange::Steps() const {
  return std::max(1, static_cast<int>(std::lround((Max - Min) / Step)));
}

double RoundStep(double rough) {
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0})
    if (factor * magnitude >= rough * (1 - 1e-12)) return factor * magnitude;
  return 10 * magnitude;
}

namespace {

// An empty or unusable span widened to one about its value.
std::pair<double, double> Widened(double low, double high) {
  if (!std::isfinite(low) || !std::isfinite(high)) return {0, 1};
  if (high > low) return {low, high};
  const double half = std::max(0.5, std::fabs(low) * 0.05);
  return {low - half, low + half};
}

// A multiple of step at or below value, taking a value a rounding error below a multiple as on it.
double FloorTo(double value, double step) {
  return std::floor(value / step + 1e-9) * step;
}
double CeilTo(double value, double step) {
  return std::ceil(value / step - 1e-9) * step;
}

}  // namespace

AxisRange RoundRange(double low, double high) {
  std::tie(low, high) = Widened(low, high);
  const double step = RoundStep((high - low) / 8);
  return {FloorTo(low, step), CeilTo(high, step), step};
}

AxisRange RangeInSteps(double low, double high, int steps) {
  std::tie(low, high) = Widened(low, high);
  // Two steps at least: then a size of at least the span holds it from the multiple below it.
  steps = std::max(steps, 2);
  // The first round size that holds the span may not hold it from a multiple of itself; a larger
  // one does.
  for (double step = RoundStep((high - low) / steps);; step = RoundStep(step * 1.5)) {
    const double min = FloorTo(low, step);
    if (min + steps * step >= high - 1e-9 * step) return {min, min + steps * step, step};
  }
}

std::pair<double, double> ScaledAbout(double min, double max, double factor, double share) {
  const double anchor = min + share * (max - min);
  const double span = (max - min) * factor;
  return {anchor - share * span, anchor + (1 - share) * span};
}

bool TooNarrowToZoomIn(double min, double max) {
  return max - min < 1e-6 * std::max({std::fabs(min), std::fabs(max), 1e-3});
}
