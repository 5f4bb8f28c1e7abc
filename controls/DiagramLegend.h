#pragma once
// The legend of a diagram's curves: one name per curve in the curve's colour, in a row in the
// bottom margin that ends at the plot area's right edge.

#include <QString>
#include <vector>

#include "DiagramScale.h"
#include "TColor.h"

class TCanvas;

struct LegendEntry {
  QString Text;
  TColor Color;
  bool operator==(const LegendEntry&) const = default;
};

// Draws the entries with the canvas's font and brush (opaque cells in the brush colour), right of
// the X caption, which ends at `captionRight`; names too long for that room are shortened.
void DrawLegend(TCanvas& canvas, const TDiagramScale& scale, const std::vector<LegendEntry>& entries,
                int captionRight);
