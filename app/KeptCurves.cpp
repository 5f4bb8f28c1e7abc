#include "KeptCurves.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "Diagram.h"
#include "DiagramScale.h"

double KeptAxisValue(const OpenedFile& samples, std::size_t row) {
  if (samples.Times().Empty()) return static_cast<double>(row);
  return static_cast<double>(samples.Times().At(row) - samples.Times().At(0)) /
         static_cast<double>(samples.Times().TicksPerSecond());
}

double KeptAxisLength(const OpenedFile& samples) {
  const std::size_t rows = samples.Rows();
  return rows < 2 ? 1.0 : std::max(KeptAxisValue(samples, rows - 1), samples.Times().Empty() ? 1.0 : 1e-3);
}

double KeptNarrowestSpan(const OpenedFile& samples) {
  if (samples.Times().Empty()) return kNarrowestRows;
  const std::int64_t typical = std::max<std::int64_t>(samples.Times().TypicalStep(), 1);
  return kNarrowestRows * static_cast<double>(typical) /
         static_cast<double>(samples.Times().TicksPerSecond());
}

std::vector<std::size_t> ColumnRows(const OpenedFile& samples, double xmin, double xmax, int columns) {
  std::vector<std::size_t> bounds(static_cast<std::size_t>(std::max(columns, 0)) + 1);
  const double step = (xmax - xmin) / std::max(columns, 1);
  const std::size_t rows = samples.Rows();
  for (std::size_t k = 0; k < bounds.size(); ++k) {
    const double x = xmin + static_cast<double>(k) * step;
    if (samples.Times().Empty()) {
      bounds[k] = static_cast<std::size_t>(std::clamp(std::ceil(x), 0.0, static_cast<double>(rows)));
    } else {
      const double ticks = x * static_cast<double>(samples.Times().TicksPerSecond());
      bounds[k] = ticks <= 0 ? 0
                             : samples.Times().FirstAtOrAfter(samples.Times().At(0) +
                                                              static_cast<std::int64_t>(std::ceil(ticks)));
    }
  }
  // The last column takes the samples at the axis' end too.
  if (xmax >= KeptAxisLength(samples)) bounds.back() = rows;
  return bounds;
}

namespace {

// Whether rows are missing between two rows of the file.
bool GapBetween(const OpenedFile& samples, std::size_t before, std::size_t after) {
  const auto gap = std::upper_bound(samples.GapsBefore().begin(), samples.GapsBefore().end(), before);
  return gap != samples.GapsBefore().end() && *gap <= after;
}

// One channel from sample to sample over the rows [first, end), joined to the sample before and
// the one after them, except across rows missing from the file; the lines are cut to the shown range.
void DrawSampleLines(TDiagram& diagram, const OpenedFile& samples, const KeptCurve& curve, std::size_t first,
                     std::size_t end, double width) {
  const std::size_t rows = samples.Rows();
  const std::size_t from = first > 0 ? first - 1 : 0;
  const std::size_t to = std::min(end + 1, rows);
  std::size_t runStart = from;
  for (std::size_t row = from; row < to; ++row) {
    const bool runEnds = row + 1 == rows || GapBetween(samples, row, row + 1);
    if (row > runStart)
      diagram.DrawLine(KeptAxisValue(samples, row - 1), curve.At(samples, row - 1),
                       KeptAxisValue(samples, row), curve.At(samples, row));
    if (!runEnds) continue;
    // A line leaves out its end pixel: the run's last sample gets it from the line drawn back, a
    // sample alone gets a column's width of its own.
    const double x = KeptAxisValue(samples, row), value = curve.At(samples, row);
    if (row > runStart)
      diagram.DrawLine(x, value, KeptAxisValue(samples, row - 1), curve.At(samples, row - 1));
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

  Columns(const TDiagram& diagram, const OpenedFile& samples, std::vector<std::size_t> rows, double xmin,
          double width)
      : bounds(std::move(rows)) {
    firstX.resize(bounds.size());
    lastX.resize(bounds.size());
    for (std::size_t k = 0; k < bounds.size(); ++k) {
      if (k > 0 && bounds[k] == bounds[k - 1]) {
        firstX[k] = firstX[k - 1];
        lastX[k] = lastX[k - 1];
        continue;
      }
      if (bounds[k] < samples.Rows()) firstX[k] = KeptAxisValue(samples, bounds[k]);
      if (bounds[k] > 0) lastX[k] = KeptAxisValue(samples, bounds[k] - 1);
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
std::vector<std::vector<ColumnSpan>> ColumnSpans(const TDiagram& diagram, const OpenedFile& samples,
                                                 std::span<const KeptCurve> curves,
                                                 const std::vector<std::size_t>& bounds) {
  const std::size_t columns = bounds.size() - 1;
  std::vector<std::vector<ColumnSpan>> spans(curves.size(), std::vector<ColumnSpan>(columns));
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const KeptCurve& curve = curves[c];
    for (std::size_t column = 0; column < columns; ++column) {
      if (bounds[column] >= bounds[column + 1]) continue;
      ColumnSpan& span = spans[c][column];
      std::tie(span.low, span.high) = samples.MinMax(curve.Channel, bounds[column], bounds[column + 1]);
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
void DrawChannel(TDiagram& diagram, const OpenedFile& samples, const KeptCurve& curve,
                 const Columns& columnRows, const std::vector<ColumnSpan>& spans, double xmin, double width) {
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
    if (previous && !GapBetween(samples, previousLast, first) && !JoinCovered(columnRows, spans, column))
      diagram.DrawLine(previousX, curve.At(samples, previousLast), columnRows.firstX[column],
                       curve.At(samples, first));
    previousLast = end - 1;
    previousX = columnRows.lastX[column + 1];
    previous = true;
  }
  // And the last column to the sample after the shown range.
  const std::size_t after = bounds.back();
  if (previous && after < samples.Rows() && !GapBetween(samples, previousLast, after))
    diagram.DrawLine(previousX, curve.At(samples, previousLast), columnRows.firstX.back(),
                     curve.At(samples, after));
}

}  // namespace

void DrawKeptCurves(TDiagram& diagram, const OpenedFile& samples, std::span<const KeptCurve> curves) {
  const double xmin = diagram.ShownXmin(), xmax = diagram.ShownXmax();
  int left = 0, right = 0;
  try {
    left = diagram.MapX(xmin);
    right = diagram.MapX(xmax);
  } catch (const DiagramMappingError&) {
    return;
  }
  const int columns = right - left;
  if (columns <= 0 || samples.Rows() == 0 || curves.empty()) return;
  const double width = (xmax - xmin) / columns;
  std::vector<std::size_t> bounds = ColumnRows(samples, xmin, xmax, columns);
  // Columns without more than one sample each on average show the samples themselves; a column's
  // least and greatest would only add a stub at each.
  if (bounds.back() - bounds.front() <= static_cast<std::size_t>(columns)) {
    for (const KeptCurve& curve : curves) {
      diagram.setColorLine(curve.Colour);
      DrawSampleLines(diagram, samples, curve, bounds.front(), bounds.back(), width);
    }
    return;
  }
  const Columns columnRows(diagram, samples, std::move(bounds), xmin, width);
  const std::vector<std::vector<ColumnSpan>> spans = ColumnSpans(diagram, samples, curves, columnRows.bounds);
  for (std::size_t c = 0; c < curves.size(); ++c) {
    diagram.setColorLine(curves[c].Colour);
    DrawChannel(diagram, samples, curves[c], columnRows, spans[c], xmin, width);
  }
}

void DrawKeptCurves(TDiagram& diagram, const OpenedFile& samples, std::span<const TColor> colours) {
  if (colours.empty()) return;
  std::vector<KeptCurve> curves;
  for (std::size_t c = 0; c < samples.channels.size(); ++c)
    curves.push_back({c, colours[c % colours.size()]});
  DrawKeptCurves(diagram, samples, curves);
}
