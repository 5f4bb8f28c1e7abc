/*
 * Draws short texts by copying cached character images into a target image. SetUp comes first, as
 * it fixes the font, pixel ratio and ground that the cached cells and advances depend on. Draw and
 * Redraw take positions in logical pixels and walk the text by Advance; Cell draws a character on
 * first use, and CopyCell scales the position to device pixels and clips the copy.
 */
#include "TextCellCopies.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

bool TextCellCopies::SetUp(const QFont& font, int ratio, QRgb ground) {
  // The line height is 0 until the first setup, which lets that call through even when its
  // arguments equal the members' initial values.
  if (font == font_ && ratio == ratio_ && ground == ground_ && lineHeight_ > 0) return false;
  font_ = font;
  ratio_ = ratio;
  ground_ = ground;
  const QFontMetrics metrics(font_);
  lineHeight_ = metrics.height();
  ascent_ = metrics.ascent();
  inks_.clear();
  otherCells_.clear();
  latin1Advances_.fill(0);
  otherAdvances_.clear();
  return true;
}

int TextCellCopies::Advance(QChar c) {
  const char16_t code = c.unicode();
  if (code < kLatin1 && latin1Advances_[code] > 0) return latin1Advances_[code];
  if (code >= kLatin1)
    if (const auto found = otherAdvances_.constFind(code); found != otherAdvances_.cend()) return *found;
  const int advance = QFontMetrics(font_).horizontalAdvance(c);
  // A character without width is asked anew each time; none of a readout's is.
  if (code < kLatin1)
    latin1Advances_[code] = advance;
  else
    otherAdvances_.insert(code, advance);
  return advance;
}

int TextCellCopies::Width(const QString& text) {
  int width = 0;
  for (QChar c : text) width += Advance(c);
  return width;
}

// The reference is meant for immediate use: a later insertion into otherCells_ may move its
// images. Those of an Ink stay put when inks_ grows, since the vector holds only pointers.
const QImage& TextCellCopies::Cell(QChar c, QRgb ink) {
  const char16_t code = c.unicode();
  QImage* cell = nullptr;
  if (code < kLatin1) {
    auto ofInk =
        std::find_if(inks_.begin(), inks_.end(), [ink](const auto& each) { return each->rgb == ink; });
    if (ofInk == inks_.end()) {
      inks_.push_back(std::make_unique<Ink>());
      inks_.back()->rgb = ink;
      ofInk = inks_.end() - 1;
    }
    cell = &(*ofInk)->cells[code];
  } else {
    // The character code fills the low 16 bits and the ink the bits above, so no two pairs share a
    // key.
    cell = &otherCells_[(quint64{ink} << 16) | code];
  }
  if (!cell->isNull()) return *cell;
  *cell = QImage(QSize(std::max(1, Advance(c)), lineHeight_) * ratio_, QImage::Format_RGB32);
  // Makes the painter work in logical pixels: an advance of 7 and a line height of 15 at ratio 2
  // need an image of 14 x 30.
  cell->setDevicePixelRatio(ratio_);
  cell->fill(ground_);
  QPainter painter(cell);
  painter.setFont(font_);
  painter.setPen(QColor(ink));
  painter.drawText(0, ascent_, QString(c));
  return *cell;
}

// Both images must have 32-bit pixels, as rows are copied as QRgb without conversion.
void TextCellCopies::CopyCell(QImage& target, int x, int y, const QImage& cell) {
  // The pixel memory is taken through bits(), which checks for sharing once, not per row.
  uchar* bits = target.bits();
  const qsizetype stride = target.bytesPerLine(), cellStride = cell.bytesPerLine();
  const uchar* from = cell.constBits();
  const int left = x * ratio_, top = y * ratio_;
  // At x = -3 and ratio 2, left is -6 and the copy starts at the cell's column 6. A cell wholly
  // outside gives first >= last, which the loop must refuse before the byte count turns negative.
  const int first = std::max(0, -left), last = std::min(cell.width(), target.width() - left);
  const int rows = std::min(cell.height(), target.height() - top);
  for (int row = std::max(0, -top); row < rows && first < last; ++row)
    std::memcpy(reinterpret_cast<QRgb*>(bits + (top + row) * stride) + left + first,
                reinterpret_cast<const QRgb*>(from + row * cellStride) + first,
                (last - first) * sizeof(QRgb));
}

void TextCellCopies::Draw(QImage& target, int x, int y, const QString& text, QRgb ink) {
  for (QChar c : text) {
    CopyCell(target, x, y, Cell(c, ink));
    x += Advance(c);
  }
}

// The text before must stand at (x, y) in the same setup and ink, because characters equal in both
// texts are not copied again.
QRect TextCellCopies::Redraw(QImage& target, int x, int y, const QString& before, const QString& now,
                             QRgb ink) {
  QRect changed;
  const qsizetype common = std::min(before.size(), now.size());
  qsizetype i = 0;
  // Cell for cell while the two keep in step.
  for (; i < common; ++i) {
    const QChar was = before[i], is = now[i];
    const int advance = Advance(is);
    if (was != is) {
      // Stops with x and i still at this character, so the rest is redrawn from here. If digits
      // share one width and the point is narrower, "9.9" to "10.1" copies the "1" and parts at the
      // second character.
      if (Advance(was) != advance) break;
      CopyCell(target, x, y, Cell(is, ink));
      changed |= QRect(x, y, advance, lineHeight_);
    }
    x += advance;
  }
  if (i == before.size() && i == now.size()) return changed;
  // From where they part: the longer of the two rests grounded, then the rest of now drawn.
  const QString restNow = now.mid(i);
  // Taking the wider rest also clears what a shorter new text leaves behind; restNow may be empty.
  const int width = std::max(Width(before.mid(i)), Width(restNow));
  const QRect rest = QRect(QPoint(x, y) * ratio_, QSize(width, lineHeight_) * ratio_) & target.rect();
  uchar* bits = target.bits();
  for (int row = rest.top(); row <= rest.bottom(); ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(bits + row * target.bytesPerLine());
    std::fill(line + rest.left(), line + rest.left() + rest.width(), ground_);
  }
  Draw(target, x, y, restNow, ink);
  return changed | QRect(x, y, width, lineHeight_);
}
