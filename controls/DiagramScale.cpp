#include "DiagramScale.h"

#include <cmath>

TDiagramScale DiagramScale;

namespace {

// Offsets stay within ±2^30 pixels, so that the line stepper's differences cannot overflow.
constexpr double kOffsetLimit = 1 << 30;

// The offset rounded to the nearest pixel, halves to even (the default rounding mode).
int PixelOffset(double offset) {
  const double rounded = std::nearbyint(offset);
  if (!(std::fabs(rounded) <= kOffsetLimit)) throw DiagramMappingError("diagram value has no pixel");
  return static_cast<int>(rounded);
}

}  // namespace

int MapX(const TDiagramScale& scale, double x) {
  const double t = (x - scale.ScaleXmin) / (scale.ScaleXmax - scale.ScaleXmin);
  return scale.PlotLeft + PixelOffset(scale.PlotWidth * t);
}

int MapY(const TDiagramScale& scale, double y) {
  const double t = (y - scale.ScaleYmin) / (scale.ScaleYmax - scale.ScaleYmin);
  return scale.PlotTop + scale.PlotHeight - PixelOffset(scale.PlotHeight * t);
}
