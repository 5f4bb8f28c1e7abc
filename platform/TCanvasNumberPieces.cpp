/*
 * Renders a single glyph onto a paper-coloured scratch image, finds its ink by comparing pixels
 * with the paper, and keeps the inked columns by style, character and phase. Make counts pieces
 * but never checks the capacity, so MakeRoom has to run before a number's pieces are gathered;
 * clearing midway would free those already held.
 */
#include "TCanvasNumberPieces.h"

#include <QPainter>
#include <algorithm>

NumberPieces::Styled* NumberPieces::Select(const Style& style, bool make) {
  if (last_ && last_->style == style) return last_;
  for (const auto& styled : styles_)
    if (styled->style == style) return last_ = styled.get();
  if (!make) return nullptr;
  // Held by pointer, so last_ stays valid when the vector grows.
  styles_.push_back(std::make_unique<Styled>(Styled{style, {}}));
  return last_ = styles_.back().get();
}

const NumberPiece& NumberPieces::Make(const Style& style, int character, int phase, const QGlyphRun& run,
                                      int ascent, int height, int reach) {
  // Drawn with a margin on every side, so that ink beyond the cell shows.
  const int margin = reach + 1, r = style.ratio;
  const qreal advance = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes()).value(0).x();
  // The fraction lies in the glyph's position, as in the number's run.
  QGlyphRun placed = run;
  placed.setPositions({QPointF(phase / 64.0, 0)});
  // Two extra pixels cover the truncated advance and a phase of up to 63/64.
  const QRect bounds(0, -ascent, static_cast<int>(advance) + 2, height);
  QImage image((bounds.size() + QSize(2 * margin, 2 * margin)) * r, style.format);
  image.setDevicePixelRatio(r);
  image.fill(style.paper);
  {
    QPainter painter(&image);
    painter.translate(margin - bounds.left(), margin - bounds.top());
    painter.setPen(QColor::fromRgb(style.ink));
    painter.drawGlyphRun(QPointF(0, 0), placed);
  }
  NumberPiece piece;
  piece.origin = margin * r;
  piece.inside = true;
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const bool inCell = y >= margin * r && y < (margin + height) * r;
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] == style.paper) continue;
      if (!inCell) piece.inside = false;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  // A blank glyph keeps a null image and inkRight at -1.
  if (right >= 0) {  // the inked columns alone are kept
    piece.inkLeft = left - piece.origin;
    piece.inkRight = right - piece.origin;
    piece.pixels = image.copy(left, margin * r, right - left + 1, height * r);
    // With the origin at column 18 and ink from column 20, inkLeft is 2 and the origin becomes -2.
    piece.origin -= left;
  }
  std::unique_ptr<NumberPiece>& kept = Select(style, true)->pieces[Index(character, phase)];
  // Replacing a piece leaves the count unchanged.
  if (!kept) ++count_;
  kept = std::make_unique<NumberPiece>(std::move(piece));
  return *kept;
}
