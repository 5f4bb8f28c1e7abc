/*
 * Turns pointer pixels into row indices and row indices into what the cursor shows. A curve with
 * an X channel switches both directions: with one, rows are compared by pixel distance; without
 * one, the pointer's column becomes an X value looked up in the rows. NearestTo's result is the
 * row number that ReadoutAt takes, so it holds only for the rows it was found in.
 */
#include "CurveCursor.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "Diagram.h"

// Zero without rows, which lets NearestTo return before it dereferences them; cut to INT_MAX
// because indices are int.
int CurveCursorSource::Count() const {
  const SampleRows* rows = view_.Rows();
  return rows ? static_cast<int>(std::min<std::size_t>(rows->Rows(), INT_MAX)) : 0;
}

const Curve* CurveCursorSource::XyCurve() const {
  const auto& curves = view_.Curves();
  const auto xy = std::find_if(curves.begin(), curves.end(), [](const Curve& c) { return c.XChannel; });
  return xy != curves.end() ? &*xy : nullptr;
}

std::optional<QPoint> CurveCursorSource::PixelOf(const Curve& curve, std::size_t row) const {
  const QPointF at = curve.PointAt(*view_.Rows(), row, 0, true);
  try {
    return QPoint(view_.Diagram().MapX(at.x()), view_.Diagram().MapY(at.y()));
  } catch (const DiagramMappingError&) {
    return std::nullopt;
  }
}

int CurveCursorSource::NearestTo(QPoint pixel) const {
  const int count = Count();
  if (count == 0) return -1;
  if (const Curve* xy = XyCurve()) {
    int nearest = -1;
    long long best = std::numeric_limits<long long>::max();
    for (int i = 0; i < count; ++i) {
      const auto at = PixelOf(*xy, static_cast<std::size_t>(i));
      if (!at) continue;
      // Squared in long long: a difference of 50000 pixels already gives 2.5e9, past a 32-bit int.
      // On a tie the earlier row stays.
      const long long dx = at->x() - pixel.x(), dy = at->y() - pixel.y();
      if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = i;
    }
    return nearest;
  }
  const TDiagramScale& s = view_.Diagram().Scale();
  if (s.PlotWidth <= 0) return -1;
  const std::size_t nearest = view_.Rows()->Nearest(XValueAt(s, pixel.x()));
  return static_cast<int>(std::min<std::size_t>(nearest, static_cast<std::size_t>(count - 1)));
}

// Needs an index in 0..Count()-1; NearestTo's -1 must be filtered out before, as the cast would
// make it a huge row.
CursorReadout CurveCursorSource::ReadoutAt(int index) const {
  const auto row = static_cast<std::size_t>(index);
  CursorReadout readout;
  readout.Texts = texts_(row);
  if (const Curve* xy = XyCurve()) {
    readout.Line = false;
    readout.Mark = PixelOf(*xy, row).value_or(QPoint(-100, -100));
    return readout;
  }
  const TDiagram& diagram = view_.Diagram();
  const SampleRows& rows = *view_.Rows();
  readout.Line = true;
  // Stays -1, left of the diagram, when the row's X has no pixel.
  int column = -1;
  try {
    column = diagram.MapX(rows.XOf(row));
  } catch (const DiagramMappingError&) {
  }
  readout.Mark = QPoint(column, 0);
  for (const Curve& curve : view_.Curves()) {
    // Caught per curve, so a value without a pixel loses only its own dot.
    try {
      readout.Dots.push_back({QPoint(column, diagram.MapY(curve.At(rows, row))), curve.Colour});
    } catch (const DiagramMappingError&) {
    }
  }
  return readout;
}
