#include "TCanvasNumberPieces.h"

#include <QHashFunctions>
#include <QPainter>
#include <algorithm>

size_t NumberPieces::KeyHash::operator()(const Key& key) const {
  return qHashMulti(0, key.character, key.phase, key.ink, key.paper, key.ratio, static_cast<int>(key.format));
}

const NumberPiece& NumberPieces::Make(const Key& key, const QGlyphRun& run, int ascent, int height,
                                      int reach) {
  // Drawn with a margin on every side, so that ink beyond the cell shows.
  const int margin = reach + 1, r = key.ratio;
  const qreal advance = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes()).value(0).x();
  // The fraction lies in the glyph's position, as in the number's run.
  QGlyphRun placed = run;
  placed.setPositions({QPointF(key.phase / 64.0, 0)});
  const QRect bounds(0, -ascent, static_cast<int>(advance) + 2, height);
  QImage image((bounds.size() + QSize(2 * margin, 2 * margin)) * r, key.format);
  image.setDevicePixelRatio(r);
  image.fill(key.paper);
  {
    QPainter painter(&image);
    painter.translate(margin - bounds.left(), margin - bounds.top());
    painter.setPen(QColor::fromRgb(key.ink));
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
      if (row[x] == key.paper) continue;
      if (!inCell) piece.inside = false;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  if (right >= 0) {  // the inked columns alone are kept
    piece.inkLeft = left - piece.origin;
    piece.inkRight = right - piece.origin;
    piece.pixels = image.copy(left, margin * r, right - left + 1, height * r);
    piece.origin -= left;
  }
  return pieces_.insert_or_assign(key, std::move(piece)).first->second;
}
