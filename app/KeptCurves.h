#pragma once
// A file opened again drawn on a diagram: each channel a curve over the file's times (or over its
// rows, for a file without times). Each pixel column of the plot area shows the least and the
// greatest of the samples that fall into it, from the channel's pyramid, so that no spike is lost
// however many samples a column holds; neighbouring columns are joined from the last sample of one
// to the first of the next, at their own times, except across rows missing from the file. Zoomed
// in so far that the columns outnumber the shown samples, the curve runs from sample to sample.

#include <cstddef>
#include <span>
#include <vector>

#include "OpenedFile.h"
#include "TColor.h"

class TDiagram;

// The axis value of a row: seconds since the first row, or the row itself without times.
double KeptAxisValue(const OpenedFile& samples, std::size_t row);
// The axis length: the last row's value (at least a second, or a row).
double KeptAxisLength(const OpenedFile& samples);
// The narrowest span the file is zoomed to: a few rows at the file's interval, so that the cursor
// still steps from sample to sample on a day-long log.
double KeptNarrowestSpan(const OpenedFile& samples);
inline constexpr int kNarrowestRows = 10;

// The first row of each pixel column of [first, last) of the diagram's plot area, and the end: a
// column's rows are [bounds[k], bounds[k + 1]).
std::vector<std::size_t> ColumnRows(const OpenedFile& samples, double xmin, double xmax, int columns);

// A channel drawn as a curve, in its colour, its values taken to the diagram's Y axis by a line
// (a channel of another unit than the axis's stands on a range of its own there).
struct KeptCurve {
  std::size_t Channel = 0;
  TColor Colour = clBlack;
  double Scale = 1;  // drawn at value * Scale + Offset
  double Offset = 0;
  double At(const OpenedFile& samples, std::size_t row) const {
    return samples.Values(Channel).At(row) * Scale + Offset;
  }
};

// Draws the curves over the diagram's shown X range, one after the other.
void DrawKeptCurves(TDiagram& diagram, const OpenedFile& samples, std::span<const KeptCurve> curves);
// Every channel on the axis as it is, channel k in colours[k % colours.size()].
void DrawKeptCurves(TDiagram& diagram, const OpenedFile& samples, std::span<const TColor> colours);
