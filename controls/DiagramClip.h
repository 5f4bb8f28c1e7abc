#pragma once
// Cutting a line in data units to a band of X values, for curves drawn over a zoomed time axis:
// a segment reaching past the shown range must end at the plot area's edge, not in the labels.

// Cuts the line from (x1, y1) to (x2, y2) to min <= x <= max, moving its ends along it. False
// when no part of it lies in the band (NaN ends included).
inline bool ClipToXRange(double& x1, double& y1, double& x2, double& y2, double min, double max) {
  if (!(x1 <= x2)) {
    if (!(x2 < x1)) return false;  // NaN
    return ClipToXRange(x2, y2, x1, y1, min, max);
  }
  if (x2 < min || x1 > max) return false;
  const double dx = x2 - x1;
  if (x1 < min) {
    y1 += (y2 - y1) * ((min - x1) / dx);
    x1 = min;
  }
  if (x2 > max) {
    y2 = y1 + (y2 - y1) * ((max - x1) / (x2 - x1));
    x2 = max;
  }
  return true;
}
