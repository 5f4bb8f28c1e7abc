#pragma once
// The one scale record of all diagrams: the ranges and grid steps of the last paint with valid
// ranges, and the plot area of the last paint of any diagram. Every diagram maps data values to
// pixels through it, so the diagram that painted last decides where a drawing lands.

#include <cmath>
#include <stdexcept>

struct TDiagramScale {
  double ScaleXmin = 0;
  double ScaleXmax = 0;
  double ScaleXstep = 0;
  double ScaleYmin = 0;
  double ScaleYmax = 0;
  double ScaleYstep = 0;
  int PlotLeft = 0;
  int PlotTop = 0;
  int PlotWidth = 0;
  int PlotHeight = 0;
};

// Shared by every TDiagram of the program; all zero until the first paint.
extern TDiagramScale DiagramScale;

// Raised when a value has no pixel: the rounded position is not a finite number within reach of
// an int (an empty or infinite range, an extreme value).
class DiagramMappingError : public std::range_error {
 public:
  using std::range_error::range_error;
};

[[noreturn]] void ThrowNoPixel();

// A pixel offset rounded to the nearest integer, halves to even (the default rounding mode).
// Offsets stay within ±2^30 pixels, so that the line stepper's differences cannot overflow.
inline int PixelOffset(double offset) {
  const double rounded = std::nearbyint(offset);
  if (!(std::fabs(rounded) <= 1 << 30)) ThrowNoPixel();
  return static_cast<int>(rounded);
}

// The unrounded offsets of a value from the plot area's left edge and from its bottom edge.
inline double XOffset(const TDiagramScale& scale, double x) {
  return scale.PlotWidth * ((x - scale.ScaleXmin) / (scale.ScaleXmax - scale.ScaleXmin));
}
inline double YOffset(const TDiagramScale& scale, double y) {
  return scale.PlotHeight * ((y - scale.ScaleYmin) / (scale.ScaleYmax - scale.ScaleYmin));
}

// The pixel column of x: the minimum on PlotLeft, the maximum on PlotLeft + PlotWidth. Nothing
// is clipped; a negative plot width maps backwards.
inline int MapX(const TDiagramScale& scale, double x) {
  return scale.PlotLeft + PixelOffset(XOffset(scale, x));
}

// The pixel row of y: the minimum on PlotTop + PlotHeight, the maximum on PlotTop (y grows up).
inline int MapY(const TDiagramScale& scale, double y) {
  return scale.PlotTop + scale.PlotHeight - PixelOffset(YOffset(scale, y));
}

struct TPixelLine {
  int X1, Y1, X2, Y2;
};

// Both ends of a line, as MapX and MapY give them. All four quotients are formed before the
// first rounding, so that the divisions overlap: a redraw maps tens of thousands of lines.
inline TPixelLine MapLine(const TDiagramScale& scale, double x1, double y1, double x2, double y2) {
  const double ox1 = XOffset(scale, x1), oy1 = YOffset(scale, y1);
  const double ox2 = XOffset(scale, x2), oy2 = YOffset(scale, y2);
  const int bottom = scale.PlotTop + scale.PlotHeight;
  return {scale.PlotLeft + PixelOffset(ox1), bottom - PixelOffset(oy1), scale.PlotLeft + PixelOffset(ox2),
          bottom - PixelOffset(oy2)};
}
