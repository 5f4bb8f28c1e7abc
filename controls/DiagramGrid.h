#pragma once
// The grid rules as plain numbers: the effective step of an axis and the values at which its
// grid lines and labels stand.

#include <vector>

// Upper bound on the grid lines of one axis, so that a step that is tiny next to its range (or
// too small to move the running sum at all) cannot stall the paint.
constexpr int kMaxGridLines = 10000;

// The grid step of an axis: the given division when it is greater than 0, else a tenth of the range.
inline double EffectiveStep(double min, double max, double div) {
  return div > 0 ? div : (max - min) / 10;
}

// The values of an axis's grid lines: the running sum min, min + step, ... (not multiples of the
// step) while it stays at or below max + 1 % of max, so that a sum that overshoots the maximum
// by a rounding error still gets its line. At most kMaxGridLines values.
std::vector<double> GridValues(double min, double max, double step);
