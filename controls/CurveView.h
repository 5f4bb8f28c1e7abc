#pragma once
// A view of samples on a diagram: each curve a channel of the rows (SampleRows.h) in its colour, over
// the rows' own X axis or, for an XY curve, against another channel. The view pulls what it draws:
// the owner hands it the rows and the curves, and calls Draw from the diagram's OnPainted, so that
// every repaint draws the samples again, and DrawStep as a row is appended, so that a running
// recording grows on the screen without a repaint.
//
// How the rows are drawn is the view's kind, chosen by what the rows are:
// - Steps, for a recording of the described size (at most a few thousand samples): every step from
//   one sample to the next, at each step the curves one after the other, as drawing each step when
//   its sample came did, so that a repaint sets the pixels the growing curve had. While the X axis
//   is zoomed, the steps that reach into the shown range; an XY curve, all of them. Each line
//   leaves out its end pixel, the last sample's too.
// - Columns, for a file of any length: each pixel column shows the least and the greatest of the
//   rows that fall into it, from the rows' pyramids, so that no spike is lost however many rows a
//   column holds; neighbouring columns are joined from the last row of one to the first of the
//   next, at their own times, except across rows missing. Zoomed in so far that the rows do not
//   outnumber the columns, the curves run from sample to sample, channel by channel, the ends of
//   each run given their pixels.
// Steps is not Columns at few rows: a recording of 1500 samples on a 560-column plot is drawn
// step by step as it grows, and its repaint must set those pixels, not columns' least and greatest;
// and the steps of a repaint stay in the order the samples came, not channel by channel.

#include <QPointF>
#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "SampleRows.h"
#include "TColor.h"

class TDiagram;

// A channel drawn as a curve in its colour, its values taken to the diagram's Y axis by a line (a
// channel in a unit of its own stands on its own range there, or is shown in its unit).
struct Curve {
  std::size_t Channel = 0;
  TColor Colour = clBlack;
  double Scale = 1;  // drawn at value * Scale + Offset
  double Offset = 0;
  // An XY curve: the channel whose values are the X axis's, taken there by a line too.
  std::optional<std::size_t> XChannel;
  double XScale = 1;
  double XOffset = 0;
  // A repaint draws a value above this at it (Draw, not DrawStep): the XY recording's repaint
  // reads no count above 4094, where its growing curve took them as they came.
  double RepaintCeiling = std::numeric_limits<double>::infinity();

  double At(const SampleRows& rows, std::size_t row) const {
    return rows.Value(Channel, row) * Scale + Offset;
  }
  // Where the curve puts a row: at `x`, its place on the rows' own X axis, or at its X channel's
  // value; at a repaint with the ceiling.
  QPointF PointAt(const SampleRows& rows, std::size_t row, double x, bool repaint) const {
    const double ceiling = repaint ? RepaintCeiling : std::numeric_limits<double>::infinity();
    if (XChannel) x = std::min(rows.Value(*XChannel, row), ceiling) * XScale + XOffset;
    return {x, std::min(rows.Value(Channel, row), ceiling) * Scale + Offset};
  }
};

enum class CurveDrawing { Steps, Columns };

class CurveView {
 public:
  CurveView(TDiagram& diagram, CurveDrawing drawing) : diagram_(diagram), drawing_(drawing) {}

  TDiagram& Diagram() const { return diagram_; }
  // The rows may be null: nothing is drawn. The owner keeps them while the view shows them.
  void SetRows(const SampleRows* rows) { rows_ = rows; }
  const SampleRows* Rows() const { return rows_; }
  void SetCurves(std::vector<Curve> curves) { curves_ = std::move(curves); }
  const std::vector<Curve>& Curves() const { return curves_; }

  // The curves over the diagram's shown X range (from its OnPainted).
  void Draw() const;
  // The step to a row just appended, from the one before it, each curve in its colour.
  void DrawStep(std::size_t row) const;

  // The least and greatest value the curves show at rows whose X lies in [xmin, xmax]; none
  // without such rows or curves.
  std::optional<std::pair<double, double>> ValueRange(double xmin, double xmax) const;

 private:
  void DrawSteps() const;
  void DrawColumns() const;

  TDiagram& diagram_;
  CurveDrawing drawing_;
  const SampleRows* rows_ = nullptr;
  std::vector<Curve> curves_;
};

// The first row of each pixel column of [xmin, xmax] split into `columns`, and the end: a column's
// rows are [bounds[k], bounds[k + 1]). The last column takes the rows at its end too.
std::vector<std::size_t> ColumnRows(const SampleRows& rows, double xmin, double xmax, int columns);
