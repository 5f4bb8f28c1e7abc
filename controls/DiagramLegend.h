#pragma once
// The legend of a diagram's curves: one name per curve in the curve's colour, in the bottom
// margin. The names run right of the X caption on its row and, where they need more room, on rows
// under it across the plot area's width, each row ending at the plot area's right edge. Only when
// even the rows the diagram can spare are too few are the longest names cut, to one width.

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

// Where the names stand, as plain numbers: the row of each (0 is the caption's) and its left end
// relative to its row's right end (so negative), for names at most `Cut` pixels wide.
struct LegendLayout {
  struct Place {
    int Row;
    int Left;
  };
  std::vector<Place> Places;
  int Rows = 0;
  int Cut = 0;  // the widest name's width when none is cut
};

// Lays out names of these widths with `gap` pixels between them: the first row has `firstRoom`
// pixels, each further row `rowRoom`; at most `maxRows` rows (at least one). Names that do not fit
// whole in that many rows are cut to the widest single width that lets them, but to no less than
// `narrowest`.
LegendLayout LayOutLegend(const std::vector<int>& widths, int gap, int firstRoom, int rowRoom, int maxRows,
                          int narrowest);

// The rows the legend takes in a diagram with this plot area whose X caption ends at
// `captionRight`, with rows to spare for it up to `maxRows`.
int LegendRows(const TCanvas& canvas, const TDiagramScale& scale, const std::vector<LegendEntry>& entries,
               int captionRight, int maxRows);

// Draws the entries with the canvas's font and brush (opaque cells in the brush colour) in at most
// `maxRows` rows, the first on the X caption's row right of `captionRight`.
void DrawLegend(TCanvas& canvas, const TDiagramScale& scale, const std::vector<LegendEntry>& entries,
                int captionRight, int maxRows);
