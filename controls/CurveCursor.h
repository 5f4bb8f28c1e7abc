#pragma once
// What a curve view's cursor reads (DiagramCursor.h): the row nearest to the pointer, from the rows
// the view draws. Over the rows' own X axis, the row nearest to the pointer's column, marked by a
// line with a dot on each curve; on an XY curve, the point nearest to the pointer where the view's
// repaint draws it, marked by a ring. The words of the readout are the page's: it gives them for a
// row, the cursor places them.

#include <functional>
#include <optional>
#include <vector>

#include "CurveView.h"
#include "DiagramCursor.h"

class CurveCursorSource : public CursorSource {
 public:
  using Texts = std::function<std::vector<LegendEntry>(std::size_t row)>;
  // The view's rows and curves as they are at each call; the view outlives the source.
  CurveCursorSource(const CurveView& view, Texts texts) : view_(view), texts_(std::move(texts)) {}

  int Count() const override;
  int NearestTo(QPoint pixel) const override;
  CursorReadout ReadoutAt(int index) const override;

 private:
  // The XY curve, where the view draws one.
  const Curve* XyCurve() const;
  // Where the view's repaint puts an XY curve's point; none when it has no pixel.
  std::optional<QPoint> PixelOf(const Curve& curve, std::size_t row) const;

  const CurveView& view_;
  Texts texts_;
};
