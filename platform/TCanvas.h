#pragma once
// The drawing surface of the controls: pen, brush and font over a retained image, with lines
// from our own stepper (exact pixels, copy or XOR) and fills and text from Qt.
//
// Coordinates are logical pixels. An image with a device-pixel ratio r (a whole number; see
// PixelRatioOf) holds r x r device pixels per logical pixel: fills and copies cover whole blocks,
// text is rendered at the device resolution, and lines are stepped between the device points of
// their ends with a pen r device pixels thick, so that they are as sharp as the screen allows and
// still set every device pixel once (XOR drawn twice restores the image). At ratio 1 a device
// pixel is a logical one.

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "TCanvasNumberPieces.h"
#include "TCanvasNumberText.h"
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

// The whole-number device-pixel ratio the controls draw at for a screen's ratio: fractional
// ratios are rounded up (the copy to the screen scales down), so that the stepper's pixel rules
// keep holding exactly.
int PixelRatioOf(double devicePixelRatio);

class TCanvas {
 public:
  explicit TCanvas(QImage* image = nullptr) : image_(image) {}

  // The image drawn into; null leaves every drawing operation without effect. Its
  // devicePixelRatio, a whole number, says how many device pixels a logical pixel spans.
  void SetImage(QImage* image) {
    image_ = image;
    bits_ = nullptr;
  }
  QImage* Image() const { return image_; }

  // Called with the bounds of every change in logical pixels, cut to the image, so that the owner
  // can schedule a screen update of just that part. A change inside the last reported bounds is
  // not reported again until the owner calls ForgetReported (when its update has been done): a
  // redraw draws thousands of lines into one area.
  std::function<void(const QRect&)> OnChange;
  void ForgetReported() { reported_ = QRect(); }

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
  // reference point. Gives the logical pixels it may have set, which it reports as changed: the
  // cell, and where glyphs reach beyond it, their ink.
  QRect TextOut(int x, int y, const QString& text);
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;
  // The cell that TextOut(x, y, text) covers when the font is not turned.
  QRect TextCell(int x, int y, const QString& text) const;

  // Copies a bitmap with its top-left corner at (x, y); only the part whose pixels changed is
  // reported. With `part`, only that part of the bitmap (in its logical pixels) is copied.
  void Draw(int x, int y, const TBitmap& bitmap);
  void Draw(int x, int y, const TBitmap& bitmap, const QRect& part);
  // Copies a part of a bitmap as Draw does, without comparing: the whole part is reported. For a
  // part the caller knows to have changed, such as where a moving figure lay.
  void Copy(int x, int y, const TBitmap& bitmap, const QRect& part);

  // The colour of a logical pixel (the top-left device pixel of its block).
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

 private:
  // Reports a change given in logical pixels, cut to the image; nothing when that leaves nothing.
  void Changed(const QRect& rect) {
    // Inline: the changes of a redraw's lines mostly lie inside the bounds reported last, and
    // those lie inside the image.
    if (rect.left() >= reported_.left() && rect.right() <= reported_.right() &&
        rect.top() >= reported_.top() && rect.bottom() <= reported_.bottom())
      return;
    Report(rect);
  }
  void Report(QRect rect);
  // A square pen of side `side` device pixels with its top-left corner at (x, y), cut to the image.
  void PlotSquare(std::int64_t x, std::int64_t y, int side, QRgb rgb);
  // Sets or XORs the device pixels of [x1, x2) x [y1, y2), cut to the image.
  void FillDevice(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb rgb, bool xorMode);
  // The same for a rectangle in logical pixels.
  void FillLogical(int x1, int y1, int x2, int y2, QRgb rgb, bool xorMode) {
    FillDevice(std::int64_t{x1} * ratio_, std::int64_t{y1} * ratio_, std::int64_t{x2} * ratio_,
               std::int64_t{y2} * ratio_, rgb, xorMode);
  }
  // Copies an image of the same format into device pixels with its top-left corner at (left, top),
  // cut to the image.
  void CopyDevice(const QImage& source, int left, int top);
  // The same for a part of the source, in its device pixels.
  void CopyDevice(const QImage& source, const QRect& part, int left, int top);
  // Draw, or with `compare` false Copy.
  void Put(int x, int y, const TBitmap& bitmap, const QRect& part, bool compare);
  // A one-pixel line between logical points.
  void StepThinLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb rgb);
  // Its two kinds that need no stepping through clipping windows, in device pixels: a plumb or
  // flat line, and a line that lies in the image with the runs of `ratio_` pixels set at each
  // step `across` elements apart.
  void FillStraightLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t sx,
                        std::int64_t sy, std::int64_t run, QRgb rgb, bool xorMode);
  void WalkInside(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::ptrdiff_t across,
                  QRgb rgb, bool xorMode);
  QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_); }
  // Takes the image's pixel memory once per operation (QImage::scanLine checks for sharing each
  // call), or keeps what the last operation took while that is provably still the image's own.
  bool BeginPixels() {
    // What the last operation took holds while the image's cache key is unchanged (Qt makes a
    // new key for new image data and counts every detach into it, our own QPainter's included),
    // no copy shares the memory (a write would show in the copy, so a shared image has to detach
    // first), and the pixel ratio is the same (Qt changes it without a new key). Three calls
    // instead of five and a detach, for each of the thousands of lines of a redraw (measured:
    // the time diagram's redraw at 630 x 372 takes 7 % less at ratio 1, 8 % less at ratio 2).
    if (bits_ && image_ && image_->cacheKey() == pixelsKey_ && image_->isDetached() &&
        image_->devicePixelRatio() == dpr_)
      return true;
    return TakePixels();
  }
  bool TakePixels();
  // The Qt font and its metrics, rebuilt only when the face changes.
  const QFontMetrics& Metrics() const;
  // The metrics of the current face at the image's resolution, for the ink of texts drawn.
  const QFontMetrics& InkMetrics() const;
  // What shaping gives for a text that is no composable number, in the current face: its advance,
  // and its ink about the baseline's start in device pixels at the ratio it was taken at (0 for
  // none yet). Shaping is most of what measuring or drawing such a text costs, and a diagram
  // measures its captions and "W" several times a paint and draws its captions at every paint.
  struct ShapedMeasure {
    int advance = 0;
    int inkRatio = 0;
    QRect ink;
  };
  // The current face's measures of a text, kept among at most kKeptMeasures texts.
  ShapedMeasure& Measure(const QString& text) const;
  static constexpr qsizetype kKeptMeasures = 64;
  // Its ink at the image's ratio.
  QRect Ink(const QString& text) const;
  // The advance width of a text in the current face; a number's is summed from its characters'.
  int Advance(const QString& text) const;
  // The same for a text already known to be a composable number, or not.
  int Advance(const QString& text, bool number) const;
  // Whether a number was put together from its glyphs, and the device pixels that it, or drawing
  // it, sets, where its pieces tell (every glyph's ink within the cell's rows).
  struct NumberInk {
    bool composed = false;
    std::optional<QRect> ink;
  };
  // Fills a composable number's cell at (x, y) with the paper and copies its characters' kept
  // glyphs in, where they neither touch nor reach beyond the cell's sides; else it has to be drawn.
  NumberInk ComposeNumber(int x, int y, const QString& text, const QRect& cell, QRgb ink, QRgb paper);
  // The cell of a text of this advance width.
  QRect TextCellOfWidth(int x, int y, int width) const;

  QImage* image_;
  uchar* bits_ = nullptr;
  qsizetype bytesPerLine_ = 0;
  int width_ = 0;  // of the image in device pixels, taken with its pixel memory
  int height_ = 0;
  int ratio_ = 1;         // device pixels per logical pixel, taken with the pixel memory
  qreal dpr_ = 1;         // the image's ratio that ratio_ was taken from
  int logicalWidth_ = 0;  // width_ / ratio_ and height_ / ratio_
  int logicalHeight_ = 0;
  qint64 pixelsKey_ = 0;  // the image's cacheKey when its pixel memory was taken
  mutable TFont cachedFace_;
  mutable QFont cachedFont_;
  mutable std::optional<QFontMetrics> cachedMetrics_;
  mutable std::optional<QFontMetrics> inkMetrics_;  // at inkRatio_ device pixels per pixel
  mutable int inkRatio_ = 0;
  mutable NumberGlyphs numbers_;                    // of the face of cachedFont_
  mutable NumberPieces numberPieces_;               // of that face too
  mutable QHash<QString, ShapedMeasure> measures_;  // of that face too
  QRect reported_;                                  // the last bounds handed to OnChange
  QPoint penPos_;
  unsigned textAlign_ = TA_LEFT | TA_TOP;
};
