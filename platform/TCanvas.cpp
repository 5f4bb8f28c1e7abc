#include "TCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>

#include "LineStepper.h"
#include "TBitmap.h"

namespace {

// The classic faces are not installed on Linux: their metric twins stand in.
void RegisterFontSubstitutes() {
  static std::once_flag once;
  std::call_once(once, [] {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  });
}

// a / b rounded down, for b > 0.
inline int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The logical pixels whose blocks of ratio x ratio device pixels cover a device rectangle.
QRect CoveringBlocks(const QRect& device, int ratio) {
  return QRect(QPoint(FloorDiv(device.left(), ratio), FloorDiv(device.top(), ratio)),
               QPoint(FloorDiv(device.right(), ratio), FloorDiv(device.bottom(), ratio)));
}

inline QRgb Opaque(QRgb rgb) {
  return rgb | 0xFF000000u;
}

}  // namespace

QFont TFont::ToQFont() const {
  RegisterFontSubstitutes();
  QFont font(Name);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PixelHeight());
  font.setBold(Bold);
  font.setItalic(Italic);
  return font;
}

int PixelRatioOf(double devicePixelRatio) {
  // A hair of tolerance, so that a ratio of 2 computed as 2.0000001 stays 2.
  return std::max(1, static_cast<int>(std::ceil(devicePixelRatio - 1e-6)));
}

bool TCanvas::TakePixels() {
  if (!image_) return false;
  bits_ = image_->bits();  // detaches a shared image; null for a null image
  if (!bits_) return false;
  pixelsKey_ = image_->cacheKey();
  bytesPerLine_ = image_->bytesPerLine();
  width_ = image_->width();
  height_ = image_->height();
  if (const qreal dpr = image_->devicePixelRatio(); dpr != dpr_) {
    dpr_ = dpr;
    ratio_ = PixelRatioOf(dpr);
  }
  logicalWidth_ = width_ / ratio_;
  logicalHeight_ = height_ / ratio_;
  return true;
}

const QFontMetrics& TCanvas::Metrics() const {
  if (!cachedMetrics_ || !cachedFace_.SameFace(Font)) {
    cachedFace_ = Font;
    cachedFont_ = Font.ToQFont();
    cachedMetrics_.emplace(cachedFont_);
    inkMetrics_.reset();
    numbers_.Clear();
    numberPieces_.Clear();
    measures_.clear();
  }
  return *cachedMetrics_;
}

const QFontMetrics& TCanvas::InkMetrics() const {
  Metrics();  // drops the metrics of another face
  if (!inkMetrics_ || inkRatio_ != ratio_) {
    QFont font = cachedFont_;
    font.setPixelSize(cachedFont_.pixelSize() * ratio_);
    inkMetrics_.emplace(font);
    inkRatio_ = ratio_;
  }
  return *inkMetrics_;
}

int TCanvas::Advance(const QString& text) const {
  Metrics();  // the face of cachedFont_
  return Advance(text, numbers_.Composable(text, cachedFont_));
}

TCanvas::ShapedMeasure& TCanvas::Measure(const QString& text) const {
  const QFontMetrics& metrics = Metrics();  // drops another face's measures
  if (const auto found = measures_.find(text); found != measures_.end()) return *found;
  // Bounded for texts that keep changing, such as the labels of a time of day.
  if (measures_.size() >= kKeptMeasures) measures_.clear();
  return *measures_.insert(text, {metrics.horizontalAdvance(text), 0, QRect()});
}

QRect TCanvas::Ink(const QString& text) const {
  const QFontMetrics& metrics = InkMetrics();
  ShapedMeasure& measure = Measure(text);
  if (measure.inkRatio != ratio_) {
    measure.ink = metrics.boundingRect(text);
    measure.inkRatio = ratio_;
  }
  return measure.ink;
}

int TCanvas::Advance(const QString& text, bool number) const {
  return number ? qRound(numbers_.Advance(text)) : Measure(text).advance;
}

void TCanvas::Report(QRect rect) {
  // Cut by hand: Qt's intersection is a call of its own, and a redraw reports every line.
  if (!OnChange) return;
  const int left = std::max(rect.left(), 0), top = std::max(rect.top(), 0);
  const int right = std::min(rect.right(), logicalWidth_ - 1),
            bottom = std::min(rect.bottom(), logicalHeight_ - 1);
  if (left > right || top > bottom) return;
  if (left >= reported_.left() && right <= reported_.right() && top >= reported_.top() &&
      bottom <= reported_.bottom())
    return;
  reported_ = QRect(QPoint(left, top), QPoint(right, bottom));
  OnChange(reported_);
}

void TCanvas::FillDevice(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb rgb,
                         bool xorMode) {
  const int left = static_cast<int>(std::max<std::int64_t>(x1, 0));
  const int right = static_cast<int>(std::min<std::int64_t>(x2, width_));
  const int top = static_cast<int>(std::max<std::int64_t>(y1, 0));
  const int bottom = static_cast<int>(std::min<std::int64_t>(y2, height_));
  if (left >= right) return;
  const QRgb bits = rgb & 0xFFFFFFu;
  if (xorMode) {
    for (int row = top; row < bottom; ++row) {
      QRgb* line = Row(row);
      for (int col = left; col < right; ++col) line[col] = Opaque(line[col] ^ bits);
    }
    return;
  }
  // A wide area's first row pixel by pixel, the others copied from it: at -O2 the fill is not
  // vectorised and memcpy is (callgrind on build/bench/live_view_readings: the meters' readout band
  // took 14k instructions a paint, about a fifth of the live view's). A narrow one, such as a
  // plumb line, is cheaper without a call per row.
  constexpr int kCopiedFrom = 32;
  if (right - left < kCopiedFrom) {
    for (int row = top; row < bottom; ++row) std::fill(Row(row) + left, Row(row) + right, rgb);
    return;
  }
  if (top >= bottom) return;
  QRgb* first = Row(top) + left;
  std::fill(first, first + (right - left), rgb);
  for (int row = top + 1; row < bottom; ++row)
    std::memcpy(Row(row) + left, first, static_cast<size_t>(right - left) * sizeof(QRgb));
}

void TCanvas::PlotSquare(std::int64_t x, std::int64_t y, int side, QRgb rgb) {
  FillDevice(x, y, x + side, y + side, rgb, Pen.Mode == pmXor);
}

void TCanvas::StepThinLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb rgb) {
  // At ratio r the line is stepped between device points of its ends, and every device step sets
  // a run of r pixels across the line's direction (down a column for a flat line, along a row for
  // a steep one), so no pixel is set twice. The device point of a logical one is the corner of
  // its block that the line leaves from, and runs extend in the line's own direction: a line is
  // then the mirror image of one drawn rightwards and down, and a plumb or flat line covers
  // exactly the blocks of the pixels it covers at ratio 1, its end block excluded. At ratio 1 a
  // device point is the logical one and a run is one pixel.
  const bool xorMode = Pen.Mode == pmXor;
  const int r = ratio_;
  // At ratio 1 a line in the image that is no long plumb or flat one (which a fill sets faster) is
  // stepped at once: most lines of a redraw are a few pixels long, and the device corners and runs
  // below, or the fill of a short straight line, cost them more than their pixels (measured with
  // bench/diagram_bench, A/B on one core: the time diagram's redraw 8 % less at 1920 x 1080, 3 % at
  // 630 x 372).
  constexpr std::int64_t kLongStraight = 16;
  if (r == 1 && std::min(x1, x2) >= 0 && std::max(x1, x2) < width_ && std::min(y1, y2) >= 0 &&
      std::max(y1, y2) < height_ &&
      ((x1 != x2 && y1 != y2) || std::abs(x2 - x1) + std::abs(y2 - y1) < kLongStraight))
    return xorMode ? WalkInside(x1, y1, x2, y2, 1, rgb, true)
                   : StepLineInRaster(reinterpret_cast<QRgb*>(bits_),
                                      bytesPerLine_ / std::ptrdiff_t{sizeof(QRgb)}, x1, y1, x2, y2,
                                      [rgb](QRgb* pixel) { *pixel = rgb; });
  const std::int64_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;  // as the stepper decides
  const std::int64_t ox = sx < 0 ? r - 1 : 0, oy = sy < 0 ? r - 1 : 0;
  x1 = x1 * r + ox, x2 = x2 * r + ox, y1 = y1 * r + oy, y2 = y2 * r + oy;
  const std::int64_t run = r - 1;
  if (x1 == x2 || y1 == y2) return FillStraightLine(x1, y1, x2, y2, sx, sy, run, rgb, xorMode);
  const bool flat = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
  if (std::min(x1, x2) >= run && std::max(x1, x2) + run < width_ && std::min(y1, y2) >= run &&
      std::max(y1, y2) + run < height_)
    return WalkInside(x1, y1, x2, y2, flat ? sy * (bytesPerLine_ / 4) : sx, rgb, xorMode);
  // Only the part inside the image is stepped: a line far longer than the image (a recording
  // drawn against a short axis) costs what its visible part costs.
  const QRgb bits = rgb & 0xFFFFFFu;
  if (r == 1) {
    if (xorMode)
      StepLineClipped(x1, y1, x2, y2, 0, 0, width_, height_, [&](std::int64_t x, std::int64_t y) {
        QRgb& pixel = Row(static_cast<int>(y))[x];
        pixel = Opaque(pixel ^ bits);
      });
    else
      StepLineClipped(x1, y1, x2, y2, 0, 0, width_, height_,
                      [&](std::int64_t x, std::int64_t y) { Row(static_cast<int>(y))[x] = rgb; });
    return;
  }
  StepLineClipped(
      x1, y1, x2, y2, -run, -run, width_ + run, height_ + run, [&](std::int64_t x, std::int64_t y) {
        if (flat)
          FillDevice(x, std::min(y, y + sy * run), x + 1, std::max(y, y + sy * run) + 1, rgb, xorMode);
        else
          FillDevice(std::min(x, x + sx * run), y, std::max(x, x + sx * run) + 1, y + 1, rgb, xorMode);
      });
}

void TCanvas::FillStraightLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                               std::int64_t sx, std::int64_t sy, std::int64_t run, QRgb rgb, bool xorMode) {
  // The steps along the line cover [x1, x2) or [y1, y2) in its direction, and the runs across it
  // widen that to a rectangle: one fill instead of a fill per step (the grid of a chart at ratio
  // 2 spent two fifths of its repaint in 2-pixel fills).
  if (y1 == y2) {
    const std::int64_t rows = y1 + sy * run;
    FillDevice(sx > 0 ? x1 : x2 + 1, std::min(y1, rows), sx > 0 ? x2 : x1 + 1, std::max(y1, rows) + 1, rgb,
               xorMode);
  } else {
    const std::int64_t columns = x1 + sx * run;
    FillDevice(std::min(x1, columns), sy > 0 ? y1 : y2 + 1, std::max(x1, columns) + 1, sy > 0 ? y2 : y1 + 1,
               rgb, xorMode);
  }
}

void TCanvas::WalkInside(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                         std::ptrdiff_t across, QRgb rgb, bool xorMode) {
  // The whole line with its runs lies in the image: its pixels are reached by pointer steps, with
  // no clipping (a recording's curves lie inside their diagram).
  QRgb* const origin = reinterpret_cast<QRgb*>(bits_);
  const std::ptrdiff_t stride = bytesPerLine_ / static_cast<std::ptrdiff_t>(sizeof(QRgb));
  const int length = ratio_;
  if (xorMode) {
    const QRgb bits = rgb & 0xFFFFFFu;
    StepLineInRaster(origin, stride, x1, y1, x2, y2, [&](QRgb* pixel) {
      for (int k = 0; k < length; ++k) pixel[k * across] = Opaque(pixel[k * across] ^ bits);
    });
  } else if (length == 1) {
    StepLineInRaster(origin, stride, x1, y1, x2, y2, [&](QRgb* pixel) { *pixel = rgb; });
  } else {
    StepLineInRaster(origin, stride, x1, y1, x2, y2, [&](QRgb* pixel) {
      for (int k = 0; k < length; ++k) pixel[k * across] = rgb;
    });
  }
}

void TCanvas::LineTo(int x, int y) {
  const QPoint from = penPos_;
  penPos_ = QPoint(x, y);
  // A line of no length sets no pixel; the time diagram at its designed size draws many, as its
  // samples are three times as many as its columns.
  if (from == penPos_ || Pen.Style == psClear || !BeginPixels()) return;
  // The pixels lie within the ends' bounds widened by half the pen; a line wholly beside the
  // image (a long recording against a short axis) sets and reports nothing.
  const int grow = Pen.Width / 2 + 1;
  const QRect bounds(QPoint(std::min(from.x(), x) - grow, std::min(from.y(), y) - grow),
                     QPoint(std::max(from.x(), x) + grow, std::max(from.y(), y) + grow));
  if (bounds.right() < 0 || bounds.bottom() < 0 || bounds.left() >= logicalWidth_ ||
      bounds.top() >= logicalHeight_)
    return;
  const QRgb rgb = ColorToRgb(Pen.Color);
  if (Pen.Width <= 1) {
    StepThinLine(from.x(), from.y(), x, y, rgb);
  } else {
    const std::int64_t r = ratio_;
    const std::int64_t x1 = from.x() * r, y1 = from.y() * r, x2 = x * r, y2 = y * r;
    // A wide pen is a square Width logical pixels on a side, centred on each step; the steps
    // whose square can reach the image are those within its half-width of it.
    const int side = static_cast<int>(Pen.Width * r);
    const std::int64_t first = -((Pen.Width - 1) / 2) * r;
    const std::int64_t reach = side;
    StepLineClipped(x1, y1, x2, y2, -reach, -reach, width_ + reach, height_ + reach,
                    [&](std::int64_t px, std::int64_t py) { PlotSquare(px + first, py + first, side, rgb); });
  }
  Changed(bounds);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!BeginPixels()) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const bool outlined = Pen.Style != psClear;
  const bool xorMode = Pen.Mode == pmXor;
  if (Brush.Style == bsSolid) {
    const int inset = outlined ? 1 : 0;
    if (x1 + inset < x2 - inset && y1 + inset < y2 - inset)
      FillLogical(x1 + inset, y1 + inset, x2 - inset, y2 - inset, ColorToRgb(Brush.Color), xorMode);
  }
  if (outlined && x2 > x1 && y2 > y1) {
    // A one-pixel outline whatever the pen's width, each pixel set once: the top and bottom rows
    // in full, the side columns between them.
    const QRgb rgb = ColorToRgb(Pen.Color);
    FillLogical(x1, y1, x2, y1 + 1, rgb, xorMode);
    if (y2 - 1 > y1) FillLogical(x1, y2 - 1, x2, y2, rgb, xorMode);
    if (y2 - 1 > y1 + 1) {
      FillLogical(x1, y1 + 1, x1 + 1, y2 - 1, rgb, xorMode);
      if (x2 - 1 > x1) FillLogical(x2 - 1, y1 + 1, x2, y2 - 1, rgb, xorMode);
    }
  }
  Changed(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void TCanvas::FillRect(const TRect& rect) {
  if (Brush.Style == bsClear || !BeginPixels()) return;
  const QRect logical(0, 0, logicalWidth_, logicalHeight_);
  const QRect area =
      QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)).intersected(logical);
  if (area.isEmpty()) return;
  const QRgb rgb = ColorToRgb(Brush.Color);
  if (area == logical) {
    image_->fill(rgb);  // Qt's wide stores: a whole-face fill is the bulk of a repaint
  } else {
    FillLogical(area.left(), area.top(), area.right() + 1, area.bottom() + 1, rgb, false);
  }
  Changed(area);
}

QRect TCanvas::TextCell(int x, int y, const QString& text) const {
  return TextCellOfWidth(x, y, Advance(text));
}

QRect TCanvas::TextCellOfWidth(int x, int y, int width) const {
  const QFontMetrics& metrics = Metrics();
  const int height = metrics.ascent() + metrics.descent();
  int left = x;
  if ((textAlign_ & TA_CENTER) == TA_CENTER)
    left = x - width / 2;
  else if (textAlign_ & TA_RIGHT)
    left = x - width;
  int top = y;
  if ((textAlign_ & TA_BASELINE) == TA_BASELINE)
    top = y - metrics.ascent();
  else if (textAlign_ & TA_BOTTOM)
    top = y - height;
  return QRect(left, top, width, height);
}

QRect TCanvas::TextOut(int x, int y, const QString& text) {
  if (text.isEmpty() || !BeginPixels()) return {};
  const QFontMetrics& metrics = Metrics();
  // A number on paper is put together from its characters' kept glyphs where they do not touch;
  // other numbers are drawn from their glyphs, unshaped, and everything else with drawText.
  const bool number = numbers_.Composable(text, cachedFont_);
  const QRect cell = TextCellOfWidth(0, 0, Advance(text, number));
  const bool opaque = Brush.Style == bsSolid;
  const QRgb paper = ColorToRgb(Brush.Color), ink = ColorToRgb(Font.Color);
  NumberInk placed;
  if (number && opaque && Font.Orientation == 0 && image_->depth() == 32 && dpr_ == ratio_) {
    placed = ComposeNumber(x, y, text, cell, ink, paper);
    if (placed.composed) {
      Changed(cell.translated(x, y));
      return cell.translated(x, y);
    }
  }
  QPainter painter(image_);
  painter.translate(x, y);
  painter.setFont(cachedFont_);
  if (Font.Orientation != 0) painter.rotate(-Font.Orientation / 10.0);
  if (opaque) painter.fillRect(cell, QColor::fromRgb(paper));
  painter.setPen(QColor::fromRgb(ink));
  const QPoint baseline(cell.left(), cell.top() + metrics.ascent());
  if (number)
    painter.drawGlyphRun(baseline, numbers_.Run(text));
  else
    painter.drawText(baseline, text);
  painter.end();
  // Glyphs may reach beyond the cell. A number's pieces know their ink; else Qt's ink bounds of
  // the text, taken at the resolution it was drawn at, cover every pixel it set.
  const QRect inked = cell | (placed.ink ? CoveringBlocks(*placed.ink, ratio_).translated(-x, -y)
                                         : CoveringBlocks(Ink(text), ratio_).translated(baseline));
  const QRect bounds =
      Font.Orientation == 0 ? inked : QTransform().rotate(-Font.Orientation / 10.0).mapRect(inked);
  Changed(bounds.translated(x, y));
  return bounds.translated(x, y);
}

TCanvas::NumberInk TCanvas::ComposeNumber(int x, int y, const QString& text, const QRect& cell, QRgb ink,
                                          QRgb paper) {
  // A meter's readout is a new number at almost every reading: drawn with a painter of its own,
  // the five moving readouts took 0.3 points of a core more (bench/live_view_cpu.sh, A/B, the
  // floor at 2.6 %), 0.18 points where the floor is 0.97 %.
  const QFontMetrics& metrics = Metrics();
  const int r = ratio_;
  const int left = (x + cell.left()) * r, top = (y + cell.top()) * r;
  numberPieces_.MakeRoom(static_cast<std::size_t>(text.size()));
  const NumberPieces::Style style{ink, paper, r, image_->format()};
  std::array<const NumberPiece*, 32> pieces{};  // a composable text has at most 32 characters
  std::array<int, 32> origins{};                // each glyph's whole-pixel position, device column
  qreal position = 0;                           // of the glyph in the run, from the cell's left
  int inkLeft = 0, inkRight = -1;               // the first and last device column with ink so far
  bool apart = true;  // no two glyphs' ink in one column, none beyond the cell's sides
  for (qsizetype k = 0; k < text.size(); ++k) {
    const int whole = static_cast<int>(std::floor(position));
    const qreal phase = (position - whole) * 64;  // advances are whole 64ths: exact
    if (phase != std::floor(phase)) return {};
    const int character = NumberGlyphs::Index(text[k]);
    const NumberPiece* found = numberPieces_.Find(style, character, static_cast<int>(phase));
    const NumberPiece& piece = found ? *found
                                     : numberPieces_.Make(style, character, static_cast<int>(phase),
                                                          numbers_.Run(NumberGlyphs::Text(text[k])),
                                                          metrics.ascent(), cell.height(), metrics.height());
    if (!piece.inside) return {};
    origins[k] = left + whole * r;
    if (piece.inkLeft <= piece.inkRight) {
      // Into the cell, and beside the ink before it.
      const int from = origins[k] + piece.inkLeft, to = origins[k] + piece.inkRight;
      if (inkLeft > inkRight) inkLeft = from;
      apart = apart && from > inkRight && from >= left && to < left + cell.width() * r;
      inkRight = std::max(inkRight, to);
    }
    pieces[k] = &piece;
    position += numbers_.Advance(text[k]);
  }
  // Every piece lies within the cell's rows.
  const QRect inked(QPoint(inkLeft, top), QPoint(inkRight, top + cell.height() * r - 1));
  if (!apart) return {.ink = inked};
  FillDevice(left, top, left + std::int64_t{cell.width()} * r, top + std::int64_t{cell.height()} * r, paper,
             false);
  for (qsizetype k = 0; k < text.size(); ++k) {
    const NumberPiece& piece = *pieces[k];
    if (piece.inkLeft > piece.inkRight) continue;
    const QRect columns(piece.origin + piece.inkLeft, 0, piece.inkRight - piece.inkLeft + 1,
                        piece.pixels.height());
    CopyDevice(piece.pixels, columns, origins[k] + piece.inkLeft, top);
  }
  return {.composed = true, .ink = inked};
}

void TCanvas::CopyDevice(const QImage& source, int left, int top) {
  CopyDevice(source, source.rect(), left, top);
}

void TCanvas::CopyDevice(const QImage& source, const QRect& part, int left, int top) {
  const QRect target =
      QRect(left, top, part.width(), part.height()).intersected(QRect(0, 0, width_, height_));
  if (target.isEmpty()) return;
  const size_t bytes = static_cast<size_t>(target.width()) * sizeof(QRgb);
  const qsizetype stride = source.bytesPerLine();
  const uchar* from = source.constBits() + (target.top() + part.top() - top) * stride +
                      (target.left() + part.left() - left) * qsizetype{sizeof(QRgb)};
  for (int row = target.top(); row <= target.bottom(); ++row, from += stride)
    std::memcpy(Row(row) + target.left(), from, bytes);
}

int TCanvas::TextWidth(const QString& text) const {
  return Advance(text);
}

int TCanvas::TextHeight(const QString& /*text*/) const {
  return Metrics().ascent() + Metrics().descent();
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  Draw(x, y, bitmap, QRect(0, 0, bitmap.Width(), bitmap.Height()));
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap, const QRect& part) {
  Put(x, y, bitmap, part, true);
}

void TCanvas::Copy(int x, int y, const TBitmap& bitmap, const QRect& part) {
  Put(x, y, bitmap, part, false);
}

void TCanvas::Put(int x, int y, const TBitmap& bitmap, const QRect& part, bool compare) {
  const QRect inBitmap = part.intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
  if (inBitmap.isEmpty() || !BeginPixels() || bitmap.Image().isNull()) return;
  const QImage& source = bitmap.Image();
  const QRect inImage = inBitmap.translated(x, y);
  if (PixelRatioOf(source.devicePixelRatio()) != ratio_) {
    // Another resolution: Qt scales it to the logical size.
    const qreal scale = source.devicePixelRatio();
    QPainter painter(image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(inImage), source,
                      QRectF(QPointF(inBitmap.topLeft()) * scale, QSizeF(inBitmap.size()) * scale));
    painter.end();
    return Changed(inImage);
  }
  // The same resolution: a copy of device rows that notes where the target changed, so that a
  // face composed anew and copied whole asks for a screen update of its changed part only.
  const int r = ratio_;
  const QRect device(inBitmap.topLeft() * r, inBitmap.size() * r);
  // Nobody asks where it changed (an off-screen bitmap), or the caller knows: a plain copy.
  if (!OnChange || !compare) {
    CopyDevice(source, device, inImage.left() * r, inImage.top() * r);
    return Changed(inImage);
  }
  const QRect target = QRect(inImage.topLeft() * r, inImage.size() * r).intersected(image_->rect());
  if (target.isEmpty()) return;
  const size_t bytes = static_cast<size_t>(target.width()) * sizeof(QRgb);
  int top = height_, bottom = -1, left = width_, right = -1;
  for (int row = target.top(); row <= target.bottom(); ++row) {
    const auto* from =
        reinterpret_cast<const QRgb*>(source.constScanLine(row - y * r)) + (target.left() - x * r);
    QRgb* to = Row(row) + target.left();
    if (std::memcmp(from, to, bytes) == 0) continue;
    top = std::min(top, row);
    bottom = row;
    // Only a difference beside the columns known to differ can widen them: those two margins are
    // compared with memcmp, and searched pixel by pixel only when they differ (measured with
    // meter_bench: a tick of eight meters takes about 10 % less).
    const int width = target.width();
    const int before = std::clamp(left - target.left(), 0, width);
    if (std::memcmp(from, to, before * sizeof(QRgb)) != 0)
      left = target.left() + static_cast<int>(std::mismatch(from, from + before, to).first - from);
    const int after = std::clamp(right + 1 - target.left(), 0, width);
    if (std::memcmp(from + after, to + after, (width - after) * sizeof(QRgb)) != 0) {
      const auto end = std::make_reverse_iterator(from + width);
      const auto last =
          std::mismatch(end, std::make_reverse_iterator(from + after), std::make_reverse_iterator(to + width))
              .first;
      right = target.left() + width - 1 - static_cast<int>(last - end);
    }
    std::memcpy(to, from, bytes);
  }
  if (bottom < 0) return;
  // In logical pixels, widened to whole blocks.
  Changed(CoveringBlocks(QRect(QPoint(left, top), QPoint(right, bottom)), r));
}

TColor TCanvas::Pixel(int x, int y) const {
  if (!image_ || image_->isNull()) return -1;
  const int r = PixelRatioOf(image_->devicePixelRatio());
  if (!image_->valid(x * r, y * r) || x < 0 || y < 0) return -1;
  const QRgb rgb = image_->pixel(x * r, y * r);
  return RgbColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (!BeginPixels() || x < 0 || y < 0 || x >= logicalWidth_ || y >= logicalHeight_) return;
  FillLogical(x, y, x + 1, y + 1, ColorToRgb(color), false);
  Changed(QRect(x, y, 1, 1));
}
