#pragma once
// The drawing surface of the controls: pen, brush and font over a retained image, with lines
// from our own stepper (exact pixels, copy or XOR) and fills and text from Qt.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

#include "TColor.h"

enum TPenMode { pmCopy, pmXor };
enum TPenStyle { psSolid, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenMode Mode = pmCopy;
  TPenStyle Style = psSolid;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TFont {
  QString Name = QStringLiteral("MS Sans Serif");
  int Size = 8;  // points at 96 dots per inch
  TColor Color = clWindowText;
  bool Bold = false;
  bool Italic = false;
  int Orientation = 0;  // tenths of a degree, counter-clockwise, as a font's escapement

  int PixelHeight() const { return (Size * 96 + 36) / 72; }
  QFont ToQFont() const;
  // Whether two fonts select the same face; colour and orientation do not count.
  bool SameFace(const TFont& other) const {
    return Name == other.Name && Size == other.Size && Bold == other.Bold && Italic == other.Italic;
  }
};

// Text alignment flags of the classic SetTextAlign.
enum : unsigned {
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};

// A rectangle by its edges; Right and Bottom are exclusive.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TBitmap;

class TCanvas {
 public:
  explicit TCanvas(QImage* image = nullptr) : image_(image) {}

  // The image drawn into; null leaves every drawing operation without effect.
  void SetImage(QImage* image) { image_ = image; }
  QImage* Image() const { return image_; }

  // Called with the bounds of every change, so that the owner can schedule a screen update.
  std::function<void(const QRect&)> OnChange;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
  void LineTo(int x, int y);
  QPoint PenPos() const { return penPos_; }

  // Filled with the brush, outlined with the pen: columns x1..x2-1 and rows y1..y2-1.
  void Rectangle(int x1, int y1, int x2, int y2);
  // Filled with the brush alone; the pen and its mode play no part.
  void FillRect(const TRect& rect);

  void SetTextAlign(unsigned flags) { textAlign_ = flags; }
  unsigned TextAlign() const { return textAlign_; }
  // Text at a reference point placed by the alignment flags; with a solid brush the character
  // cells are filled in the brush colour first. A font orientation turns text and cell about the
  // reference point.
  void TextOut(int x, int y, const QString& text);
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;
  // The cell that TextOut(x, y, text) covers when the font is not turned.
  QRect TextCell(int x, int y, const QString& text) const;

  // Copies a bitmap with its top-left corner at (x, y).
  void Draw(int x, int y, const TBitmap& bitmap);

  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

 private:
  void Changed(const QRect& rect) {
    if (OnChange) OnChange(rect);
  }
  void PlotPen(int x, int y, QRgb rgb);
  QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_); }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Takes the image's pixel memory once per operation (QImage::scanLine checks for sharing each call).
  bool BeginPixels();
  // The Qt font and its metrics, rebuilt only when the face changes.
  const QFontMetrics& Metrics() const;

  QImage* image_;
  uchar* bits_ = nullptr;
  qsizetype bytesPerLine_ = 0;
  int width_ = 0;  // of the image, taken with its pixel memory
  int height_ = 0;
  mutable TFont cachedFace_;
  mutable QFont cachedFont_;
  mutable std::optional<QFontMetrics> cachedMetrics_;
  QPoint penPos_;
  unsigned textAlign_ = TA_LEFT | TA_TOP;
};
