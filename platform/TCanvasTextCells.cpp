/*
 * Renders a text cell twice, on black and on white surroundings, and keeps its pixels only if both
 * renderings agree and leave the margin untouched. A cell that fails is kept as a null image, so
 * the test is not repeated while that entry stays.
 */
#include "TCanvasTextCells.h"

#include <QHashFunctions>
#include <QPainter>

namespace {

// Whether every pixel outside `inside` (device pixels) still has the colour `surround`.
bool Untouched(const QImage& image, const QRect& inside, QRgb surround) {
  for (int y = 0; y < image.height(); ++y) {
    // Rows are read as QRgb, so the format must have 32 bits per pixel.
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const bool within = y >= inside.top() && y <= inside.bottom();
    for (int x = 0; x < image.width(); ++x)
      if ((!within || x < inside.left() || x > inside.right()) && row[x] != surround) return false;
  }
  return true;
}

}  // namespace

QImage RenderWithMargin(int ratio, QImage::Format format, const QRect& bounds, int margin, QRgb surround,
                        const std::function<void(QPainter&)>& paint) {
  QImage image((bounds.size() + QSize(2 * margin, 2 * margin)) * ratio, format);
  image.setDevicePixelRatio(ratio);
  image.fill(surround);
  QPainter painter(&image);
  // Moves the cell's top left to (margin, margin): with bounds.left() at -5 and a margin of 13,
  // the shift is 18.
  painter.translate(margin - bounds.left(), margin - bounds.top());
  paint(painter);
  return image;
}

size_t qHash(const TextCellCache::Key& key, size_t seed) {
  return qHashMulti(seed, key.text, key.orientation, key.ink, key.paper, key.ratio,
                    static_cast<int>(key.format));
}

const QImage* TextCellCache::Make(const Key& key, const QRect& bounds, int reach,
                                  const std::function<void(QPainter&)>& paint) {
  // Rendered on two surroundings: ink beyond the cell changes at least one of them.
  const int margin = reach + 1;
  // In device pixels: a 40 x 16 cell with margin 13 at ratio 2 starts at (26, 26) and measures 80
  // x 32.
  const QRect inside(QPoint(margin, margin) * key.ratio, bounds.size() * key.ratio);
  const QRgb black = 0xFF000000u, white = 0xFFFFFFFFu;
  const QImage onBlack = RenderWithMargin(key.ratio, key.format, bounds, margin, black, paint);
  const QImage onWhite = RenderWithMargin(key.ratio, key.format, bounds, margin, white, paint);
  QImage cell = onBlack.copy(inside);
  // Black ink in the margin shows only on white, and white only on black. Comparing the cells also
  // rejects pixels that let the surroundings through.
  const bool inkInside =
      Untouched(onBlack, inside, black) && Untouched(onWhite, inside, white) && cell == onWhite.copy(inside);
  const auto stored = cells_.insert(key, inkInside ? std::move(cell) : QImage());
  // The pointer leads into the hash, so a later insertion or Clear can invalidate it.
  return stored->isNull() ? nullptr : &*stored;
}
