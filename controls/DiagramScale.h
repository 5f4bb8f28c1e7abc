#pragma once
// The one scale record of all diagrams: the ranges and grid steps of the last paint with valid
// ranges, and the plot area of the last paint of any diagram. Every diagram maps data values to
// pixels through it, so the diagram that painted last decides where a drawing lands.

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

// The pixel column of x: the minimum on PlotLeft, the maximum on PlotLeft + PlotWidth, rounded
// half to even. Nothing is clipped; a negative plot width maps backwards.
int MapX(const TDiagramScale& scale, double x);
// The pixel row of y: the minimum on PlotTop + PlotHeight, the maximum on PlotTop (y grows up).
int MapY(const TDiagramScale& scale, double y);
