#include "TCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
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

bool TCanvas::BeginPixels() {
  if (!image_ || image_->isNull()) return false;
  bits_ = image_->bits();
  bytesPerLine_ = image_->bytesPerLine();
  width_ = image_->width();
  height_ = image_->height();
  return true;
}

const QFontMetrics& TCanvas::Metrics() const {
  if (!cachedMetrics_ || !cachedFace_.SameFace(Font)) {
    cachedFace_ = Font;
    cachedFont_ = Font.ToQFont();
    cachedMetrics_.emplace(cachedFont_);
  }
  return *cachedMetrics_;
}

void TCanvas::PlotPen(int x, int y, QRgb rgb) {
  auto plot = [&](int px, int py) {
    if (!Inside(px, py)) return;
    QRgb& pixel = Row(py)[px];
    pixel = Pen.Mode == pmXor ? Opaque(pixel ^ (rgb & 0xFFFFFFu)) : rgb;
  };
  if (Pen.Width <= 1) return plot(x, y);
  const int first = -(Pen.Width - 1) / 2;
  for (int dy = first; dy < first + Pen.Width; ++dy)
    for (int dx = first; dx < first + Pen.Width; ++dx) plot(x + dx, y + dy);
}

void TCanvas::LineTo(int x, int y) {
  const QPoint from = penPos_;
  penPos_ = QPoint(x, y);
  if (Pen.Style == psClear || !BeginPixels()) return;
  const QRgb rgb = ColorToRgb(Pen.Color);
  // A thin pen sets single pixels: the common case, worth a loop of its own (a diagram's redraw
  // draws thousands of short lines).
  if (Pen.Width <= 1 && Pen.Mode == pmCopy) {
    StepLine(from.x(), from.y(), x, y, [&](int px, int py) {
      if (Inside(px, py)) Row(py)[px] = rgb;
    });
  } else if (Pen.Width <= 1) {
    const QRgb bits = rgb & 0xFFFFFFu;
    StepLine(from.x(), from.y(), x, y, [&](int px, int py) {
      if (Inside(px, py)) Row(py)[px] = Opaque(Row(py)[px] ^ bits);
    });
  } else {
    StepLine(from.x(), from.y(), x, y, [&](int px, int py) { PlotPen(px, py, rgb); });
  }
  const int grow = Pen.Width / 2 + 1;
  const QRect span(QPoint(std::min(from.x(), x), std::min(from.y(), y)),
                   QPoint(std::max(from.x(), x), std::max(from.y(), y)));
  Changed(span.adjusted(-grow, -grow, grow, grow));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!BeginPixels()) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const bool outlined = Pen.Style != psClear;
  if (Brush.Style == bsSolid) {
    const QRgb rgb = ColorToRgb(Brush.Color);
    const int inset = outlined ? 1 : 0;
    const int left = std::max(x1 + inset, 0), right = std::min(x2 - inset, image_->width());
    const int top = std::max(y1 + inset, 0), bottom = std::min(y2 - inset, image_->height());
    for (int row = top; row < bottom && left < right; ++row) {
      QRgb* line = Row(row);
      if (Pen.Mode == pmXor) {
        for (int col = left; col < right; ++col) line[col] = Opaque(line[col] ^ (rgb & 0xFFFFFFu));
      } else {
        std::fill(line + left, line + right, rgb);
      }
    }
  }
  if (outlined && x2 > x1 && y2 > y1) {
    const QRgb rgb = ColorToRgb(Pen.Color);
    const int savedWidth = std::exchange(Pen.Width, 1);
    for (int col = x1; col < x2; ++col) {
      PlotPen(col, y1, rgb);
      if (y2 - 1 > y1) PlotPen(col, y2 - 1, rgb);
    }
    for (int row = y1 + 1; row < y2 - 1; ++row) {
      PlotPen(x1, row, rgb);
      if (x2 - 1 > x1) PlotPen(x2 - 1, row, rgb);
    }
    Pen.Width = savedWidth;
  }
  Changed(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void TCanvas::FillRect(const TRect& rect) {
  if (Brush.Style == bsClear || !BeginPixels()) return;
  const QRect area =
      QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)).intersected(image_->rect());
  if (area.isEmpty()) return;
  const QRgb rgb = ColorToRgb(Brush.Color);
  if (area == image_->rect()) {
    image_->fill(rgb);  // Qt's wide stores: a whole-face fill is the bulk of a repaint
  } else {
    for (int row = area.top(); row <= area.bottom(); ++row)
      std::fill(Row(row) + area.left(), Row(row) + area.right() + 1, rgb);
  }
  Changed(area);
}

QRect TCanvas::TextCell(int x, int y, const QString& text) const {
  const QFontMetrics& metrics = Metrics();
  const int width = metrics.horizontalAdvance(text);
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

void TCanvas::TextOut(int x, int y, const QString& text) {
  if (!image_ || image_->isNull() || text.isEmpty()) return;
  const QFontMetrics& metrics = Metrics();
  const QRect cell = TextCell(0, 0, text);
  QPainter painter(image_);
  painter.setFont(cachedFont_);
  painter.translate(x, y);
  if (Font.Orientation != 0) painter.rotate(-Font.Orientation / 10.0);
  if (Brush.Style == bsSolid) painter.fillRect(cell, QColor::fromRgb(ColorToRgb(Brush.Color)));
  painter.setPen(QColor::fromRgb(ColorToRgb(Font.Color)));
  painter.drawText(cell.left(), cell.top() + metrics.ascent(), text);
  const QRect changed = painter.transform().mapRect(cell);
  painter.end();
  Changed(changed);
}

int TCanvas::TextWidth(const QString& text) const {
  return Metrics().horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& /*text*/) const {
  return Metrics().ascent() + Metrics().descent();
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (!image_ || image_->isNull() || bitmap.Image().isNull()) return;
  const QRect target = QRect(x, y, bitmap.Width(), bitmap.Height()).intersected(image_->rect());
  if (target.isEmpty()) return;
  const QImage& source = bitmap.Image();
  BeginPixels();
  for (int row = target.top(); row <= target.bottom(); ++row) {
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(row - y)) + (target.left() - x);
    QRgb* to = Row(row) + target.left();
    std::copy(from, from + target.width(), to);
  }
  Changed(target);
}

TColor TCanvas::Pixel(int x, int y) const {
  if (!image_ || !image_->valid(x, y)) return -1;
  const QRgb rgb = image_->pixel(x, y);
  return RgbColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (!image_ || !image_->valid(x, y)) return;
  image_->setPixel(x, y, ColorToRgb(color));
  Changed(QRect(x, y, 1, 1));
}
