#pragma once
// Axis ranges on round steps, as a user's zoom and "fit to the data" of a Y axis set them: limits on
// whole multiples of 1, 2 or 5 times a power of ten, so that the grid lines and labels read plainly.

#include <utility>

// An axis range on whole steps of a round size.
struct AxisRange {
  double Min = 0;
  double Max = 1;
  double Step = 1;
  int Steps() const;
  bool operator==(const AxisRange&) const = default;
};

// The smallest of 1, 2 and 5 times a power of ten that is at least `rough` (> 0).
double RoundStep(double rough);
// Limits on whole steps of about an eighth of the span that hold [low, high]; an empty span is
// widened to a unit about its value.
AxisRange RoundRange(double low, double high);
// Limits holding [low, high] in `steps` steps of the smallest round size that does.
AxisRange RangeInSteps(double low, double high, int steps);

// [min, max] scaled by factor (below 1 zooms in) about the value at `share` of it (0 at min, 1 at
// max), which keeps its place.
std::pair<double, double> ScaledAbout(double min, double max, double factor, double share);
// Whether zooming into [min, max] would go past where a float's values still differ.
bool TooNarrowToZoomIn(double min, double max);
