#include "CurveView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "Diagram.h"
#include "DiagramScale.h"

std::vector<std::size_t> ColumnRows(const SampleRows& rows, double xmin, double xmax, int columns) {
  std::vector<std::size_t> bounds(static_cast<std::size_t>(std::max(columns, 0)) + 1);
  const double step = (xmax - xmin) / std::max(columns, 1);
  for (std::size_t k = 0; k < bounds.size(); ++k)
    bounds[k] = rows.FirstAtOrAfter(xmin + static_cast<double>(k) * step);
  const std::size_t count = rows.Rows();
  if (count > 0 && xmax >= rows.XOf(count - 1)) bounds.back() = count;
  return bounds;
}

namespace {

// One channel from sample to sample over the rows [first, end), joined to the sample before and
// the one after them, except across rows missing from the file; the lines are cut to the shown range.
void DrawSampleLines(TDiagram& diagram, const SampleRows& rows, const Curve& curve, std::size_t first,
                     std::size_t end, double width) {
  const std::size_t count = rows.Rows();
  const std::size_t from = first > 0 ? first - 1 : 0;
  const std::size_t to = std::min(end + 1, count);
  std::size_t runStart = from;
  for (std::size_t row = from; row < to; ++row) {
    const bool runEnds = row + 1 == count || rows.GapBetween(row, row + 1);
    if (row > runStart)
      diagram.DrawLine(rows.XOf(row - 1), curve.At(rows, row - 1), rows.XOf(row), curve.At(rows, row));
    if (!runEnds) continue;
    // A line leaves out its end pixel: the run's last sample gets it from the line drawn back, a
    // sample alone gets a column's width of its own.
    const double x = rows.XOf(row), value = curve.At(rows, row);
    if (row > runStart)
      diagram.DrawLine(x, value, rows.XOf(row - 1), curve.At(rows, row - 1));
    else
      diagram.DrawLine(x, value, x + width, value);
    runStart = row + 1;
  }
}

// The columns' rows and the axis values of the rows at their bounds, found once for all channels:
// a row's time is summed from the mark before it, hundreds of steps, which for each channel anew
// took half of a step's redraw.
struct Columns {
  std::vector<std::size_t> bounds;
  std::vector<double> firstX;  // of row bounds[k], where there is one
  std::vector<double> lastX;   // of row bounds[k] - 1, where there is one

  // Whether the line joining the column before bound k to the column after it (k - 1 and k) stays
  // within those two columns' pixel columns, side by side.
  std::vector<bool> joinBetween;

  Columns(const TDiagram& diagram, const SampleRows& rows, std::vector<std::size_t> columnBounds, double xmin,
          double width)
      : bounds(std::move(columnBounds)) {
    firstX.resize(bounds.size());
    lastX.resize(bounds.size());
    for (std::size_t k = 0; k < bounds.size(); ++k) {
      if (k > 0 && bounds[k] == bounds[k - 1]) {
        firstX[k] = firstX[k - 1];
        lastX[k] = lastX[k - 1];
        continue;
      }
      if (bounds[k] < rows.Rows()) firstX[k] = rows.XOf(bounds[k]);
      if (bounds[k] > 0) lastX[k] = rows.XOf(bounds[k] - 1);
    }
    joinBetween.resize(bounds.size());
    try {
      int before = diagram.MapX(xmin + 0.25 * width);
      for (std::size_t k = 1; k + 1 < bounds.size(); ++k) {
        const int after = diagram.MapX(xmin + (static_cast<double>(k) + 0.25) * width);
        const int from = diagram.MapX(lastX[k]), to = diagram.MapX(firstX[k]);
        joinBetween[k] = after - before <= 1 && before <= std::min(from, to) && std::max(from, to) <= after;
        before = after;
      }
    } catch (const DiagramMappingError&) {
      std::fill(joinBetween.begin(), joinBetween.end(), false);
    }
  }
};

// A column's least and greatest value of one channel, and the rows its line covers there.
struct ColumnSpan {
  double low = 0, high = 0;
  int top = 0, bottom = -1;  // none while bottom < top
  bool hidden = false;       // the later channels' lines cover every row of it
};

// Each channel's spans over the columns. Over a long file a column holds whole periods of most
// signals and the channels' lines lie on top of each other, most of them hidden by the ones drawn
// after them; a hidden line is left out (the tall lines' pixels were half of a step's redraw over
// a day's log, measured with kept_file_bench).
std::vector<std::vector<ColumnSpan>> ColumnSpans(const TDiagram& diagram, const SampleRows& rows,
                                                 std::span<const Curve> curves,
                                                 const std::vector<std::size_t>& bounds) {
  const std::size_t columns = bounds.size() - 1;
  std::vector<std::vector<ColumnSpan>> spans(curves.size(), std::vector<ColumnSpan>(columns));
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const Curve& curve = curves[c];
    for (std::size_t column = 0; column < columns; ++column) {
      if (bounds[column] >= bounds[column + 1]) continue;
      ColumnSpan& span = spans[c][column];
      std::tie(span.low, span.high) = rows.MinMax(curve.Channel, bounds[column], bounds[column + 1]);
      span.low = span.low * curve.Scale + curve.Offset;
      span.high = span.high * curve.Scale + curve.Offset;
      try {
        const int high = diagram.MapY(span.high), low = diagram.MapY(span.low);
        span.top = std::min(high, low);
        span.bottom = std::max(high, low);
      } catch (const DiagramMappingError&) {
        span.bottom = span.top - 1;  // drawn, never counted as covering another
      }
    }
  }
  // From the last channel back: a span inside the rows that the ones after it cover is hidden.
  std::vector<std::pair<int, int>> covered;  // merged, ascending
  covered.reserve(spans.size() + 1);
  for (std::size_t column = 0; column < columns; ++column) {
    covered.clear();
    for (std::size_t c = spans.size(); c-- > 0;) {
      ColumnSpan& span = spans[c][column];
      if (span.bottom < span.top) continue;
      span.hidden = std::any_of(covered.begin(), covered.end(), [&](const std::pair<int, int>& rows) {
        return rows.first <= span.top && span.bottom <= rows.second;
      });
      if (span.hidden) continue;
      // Into its place, then merged with its neighbours where they touch, without allocating.
      const std::pair<int, int> rows(span.top, span.bottom);
      covered.insert(std::lower_bound(covered.begin(), covered.end(), rows), rows);
      std::size_t kept = 0;
      for (std::size_t k = 1; k < covered.size(); ++k) {
        if (covered[k].first <= covered[kept].second + 1)
          covered[kept].second = std::max(covered[kept].second, covered[k].second);
        else
          covered[++kept] = covered[k];
      }
      covered.resize(kept + 1);
    }
  }
  return spans;
}

// Whether the line that joins a column to the one before it sets only pixels that the two columns'
// own lines set (or later channels cover): where both columns' lines cover the same rows, the
// join's ends lie within them. Its two values are then not read: over a long file the rows at the
// columns' bounds lie far apart in memory, and reading them took a sixth of a step over a day's log.
bool JoinCovered(const Columns& columnRows, const std::vector<ColumnSpan>& spans, std::size_t column) {
  if (column == 0 || !columnRows.joinBetween[column]) return false;
  const ColumnSpan &before = spans[column - 1], &here = spans[column];
  return before.top < before.bottom && before.top == here.top && before.bottom == here.bottom;
}

// One channel over the columns, the first column starting at xmin.
void DrawChannel(TDiagram& diagram, const SampleRows& rows, const Curve& curve, const Columns& columnRows,
                 const std::vector<ColumnSpan>& spans, double xmin, double width) {
  const std::vector<std::size_t>& bounds = columnRows.bounds;
  const std::size_t columns = bounds.size() - 1;
  // The sample before the shown range joins the first column to the curve's left.
  std::size_t previousLast = bounds.front() > 0 ? bounds.front() - 1 : 0;
  double previousX = columnRows.lastX.front();
  bool previous = bounds.front() > 0;
  for (std::size_t column = 0; column < columns; ++column) {
    const std::size_t first = bounds[column];
    const std::size_t end = bounds[column + 1];
    if (first >= end) continue;
    // A quarter into the column, so that rounding keeps the line on it.
    const double x = xmin + (static_cast<double>(column) + 0.25) * width;
    const ColumnSpan& span = spans[column];
    if (span.hidden) {
      // Every row of this column's line is set again by a later channel.
    } else if (span.low != span.high) {
      // A line leaves out its end pixel, which a line one column long sets (drawing it both ways
      // would set the whole column twice, which took half of a step's redraw).
      diagram.DrawLine(x, span.high, x, span.low);
      diagram.DrawLine(x, span.low, x + width, span.low);
    } else {
      // The column's one pixel: up to the next column, which the line leaves out.
      diagram.DrawLine(x - 0.25 * width, span.low, x + 0.75 * width, span.low);
    }
    if (previous && !rows.GapBetween(previousLast, first) && !JoinCovered(columnRows, spans, column))
      diagram.DrawLine(previousX, curve.At(rows, previousLast), columnRows.firstX[column],
                       curve.At(rows, first));
    previousLast = end - 1;
    previousX = columnRows.lastX[column + 1];
    previous = true;
  }
  // And the last column to the sample after the shown range.
  const std::size_t after = bounds.back();
  if (previous && after < rows.Rows() && !rows.GapBetween(previousLast, after))
    diagram.DrawLine(previousX, curve.At(rows, previousLast), columnRows.firstX.back(),
                     curve.At(rows, after));
}

}  // namespace

void CurveView::Draw() const {
  if (!rows_ || rows_->Rows() == 0 || curves_.empty()) return;
  if (drawing_ == CurveDrawing::Steps)
    DrawSteps();
  else
    DrawColumns();
}

void CurveView::DrawStep(std::size_t row) const {
  if (!rows_ || row == 0) return;
  const double from = rows_->XOf(row - 1), to = rows_->XOf(row);
  for (const Curve& curve : curves_) {
    diagram_.setColorLine(curve.Colour);
    const QPointF a = curve.PointAt(*rows_, row - 1, from, false), b = curve.PointAt(*rows_, row, to, false);
    diagram_.DrawLine(a.x(), a.y(), b.x(), b.y());
  }
}

void CurveView::DrawSteps() const {
  std::size_t first = 0, end = rows_->Rows();
  const bool overRows =
      std::none_of(curves_.begin(), curves_.end(), [](const Curve& c) { return c.XChannel; });
  if (overRows && diagram_.XZoomed()) {
    // From the last row at or before the shown range's start to the first at or after its end.
    const double xmin = diagram_.ShownXmin(), xmax = diagram_.ShownXmax();
    std::size_t after = rows_->FirstAtOrAfter(xmin);
    while (after < end && rows_->XOf(after) <= xmin) ++after;
    first = after > 0 ? after - 1 : 0;
    end = std::min(rows_->FirstAtOrAfter(xmax) + 1, end);
  }
  // Each row's place worked out once, for every curve and both of its steps: a repaint of 8189 XY
  // steps took 15 % longer working each end out anew, and the pen set at each (bench/xy_bench).
  const bool anyOverRows =
      std::any_of(curves_.begin(), curves_.end(), [](const Curve& c) { return !c.XChannel; });
  const bool oneColour = curves_.size() == 1;
  if (oneColour) diagram_.setColorLine(curves_.front().Colour);
  std::vector<QPointF> previous(curves_.size());
  double x = anyOverRows ? rows_->XOf(first) : 0;
  for (std::size_t c = 0; c < curves_.size(); ++c) previous[c] = curves_[c].PointAt(*rows_, first, x, true);
  for (std::size_t row = first + 1; row < end; ++row) {
    x = anyOverRows ? rows_->XOf(row) : 0;
    for (std::size_t c = 0; c < curves_.size(); ++c) {
      const QPointF point = curves_[c].PointAt(*rows_, row, x, true);
      if (!oneColour) diagram_.setColorLine(curves_[c].Colour);
      diagram_.DrawLine(previous[c].x(), previous[c].y(), point.x(), point.y());
      previous[c] = point;
    }
  }
}

void CurveView::DrawColumns() const {
  TDiagram& diagram = diagram_;
  const SampleRows& rows = *rows_;
  const std::span<const Curve> curves = curves_;
  const double xmin = diagram.ShownXmin(), xmax = diagram.ShownXmax();
  int left = 0, right = 0;
  try {
    left = diagram.MapX(xmin);
    right = diagram.MapX(xmax);
  } catch (const DiagramMappingError&) {
    return;
  }
  const int columns = right - left;
  if (columns <= 0) return;
  const double width = (xmax - xmin) / columns;
  std::vector<std::size_t> bounds = ColumnRows(rows, xmin, xmax, columns);
  // Columns without more than one sample each on average show the samples themselves; a column's
  // least and greatest would only add a stub at each.
  if (bounds.back() - bounds.front() <= static_cast<std::size_t>(columns)) {
    for (const Curve& curve : curves) {
      diagram.setColorLine(curve.Colour);
      DrawSampleLines(diagram, rows, curve, bounds.front(), bounds.back(), width);
    }
    return;
  }
  const Columns columnRows(diagram, rows, std::move(bounds), xmin, width);
  const std::vector<std::vector<ColumnSpan>> spans = ColumnSpans(diagram, rows, curves, columnRows.bounds);
  for (std::size_t c = 0; c < curves.size(); ++c) {
    diagram.setColorLine(curves[c].Colour);
    DrawChannel(diagram, rows, curves[c], columnRows, spans[c], xmin, width);
  }
}

std::optional<std::pair<double, double>> CurveView::ValueRange(double xmin, double xmax) const {
  if (!rows_) return std::nullopt;
  const std::size_t count = rows_->Rows();
  const std::size_t first = rows_->FirstAtOrAfter(xmin);
  std::size_t end = rows_->FirstAtOrAfter(xmax);
  while (end < count && rows_->XOf(end) <= xmax) ++end;
  if (first >= end) return std::nullopt;
  std::optional<std::pair<double, double>> range;
  for (const Curve& curve : curves_) {
    auto [low, high] = rows_->MinMax(curve.Channel, first, end);
    low = low * curve.Scale + curve.Offset;
    high = high * curve.Scale + curve.Offset;
    if (low > high) std::swap(low, high);
    range =
        range ? std::pair(std::min(range->first, low), std::max(range->second, high)) : std::pair(low, high);
  }
  return range;
}
