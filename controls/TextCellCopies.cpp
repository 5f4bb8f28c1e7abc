#include "TextCellCopies.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

void TextCellCopies::SetUp(const QFont& font, int ratio, QRgb ground) {
  if (font == font_ && ratio == ratio_ && ground == ground_ && lineHeight_ > 0) return;
  font_ = font;
  ratio_ = ratio;
  ground_ = ground;
  const QFontMetrics metrics(font_);
  lineHeight_ = metrics.height();
  ascent_ = metrics.ascent();
  cells_.clear();
  advances_.clear();
}

int TextCellCopies::Advance(QChar c) {
  const auto found = advances_.constFind(c.unicode());
  if (found != advances_.cend()) return *found;
  const int advance = QFontMetrics(font_).horizontalAdvance(c);
  advances_.insert(c.unicode(), advance);
  return advance;
}

int TextCellCopies::Width(const QString& text) {
  int width = 0;
  for (QChar c : text) width += Advance(c);
  return width;
}

const QImage& TextCellCopies::Cell(QChar c, QRgb ink) {
  const quint64 key = (quint64{ink} << 16) | c.unicode();
  const auto found = cells_.constFind(key);
  if (found != cells_.cend()) return *found;
  QImage cell(QSize(std::max(1, Advance(c)), lineHeight_) * ratio_, QImage::Format_RGB32);
  cell.setDevicePixelRatio(ratio_);
  cell.fill(ground_);
  QPainter painter(&cell);
  painter.setFont(font_);
  painter.setPen(QColor(ink));
  painter.drawText(0, ascent_, QString(c));
  painter.end();
  return *cells_.insert(key, cell);
}

void TextCellCopies::Draw(QImage& target, int x, int y, const QString& text, QRgb ink) {
  // The pixel memory is taken once: scanLine checks for sharing at every call.
  uchar* bits = target.bits();
  const qsizetype stride = target.bytesPerLine();
  const int width = target.width(), height = target.height();
  for (QChar c : text) {
    const QImage& cell = Cell(c, ink);
    const uchar* from = cell.constBits();
    const int left = x * ratio_, top = y * ratio_;
    const int first = std::max(0, -left), last = std::min(cell.width(), width - left);
    const int rows = std::min(cell.height(), height - top);
    for (int row = std::max(0, -top); row < rows && first < last; ++row)
      std::memcpy(reinterpret_cast<QRgb*>(bits + (top + row) * stride) + left + first,
                  reinterpret_cast<const QRgb*>(from + row * cell.bytesPerLine()) + first,
                  (last - first) * sizeof(QRgb));
    x += Advance(c);
  }
}
