#pragma once
// Short texts that change at every step (a cursor's readout), written into an RGB32 image by
// copying a pre-drawn cell per character: each character is drawn by Qt once per colour, on the
// ground it will stand on, and later copied row by row. Qt's own text drawing blits each glyph
// through its raster engine, which costs a cursor step several times its whole budget.
//
// Characters stand at whole-pixel advances, without kerning.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

class TextCellCopies {
 public:
  // The face, the device pixels per logical pixel and the ground; a change forgets every cell.
  void SetUp(const QFont& font, int ratio, QRgb ground);

  int Width(const QString& text);  // in logical pixels
  int LineHeight() const { return lineHeight_; }
  int Ascent() const { return ascent_; }

  // Copies the cells of text with their top-left corner at (x, y) in logical pixels; the parts
  // outside the image are left out.
  void Draw(QImage& target, int x, int y, const QString& text, QRgb ink);

 private:
  const QImage& Cell(QChar c, QRgb ink);
  int Advance(QChar c);

  QFont font_;
  int ratio_ = 0;
  QRgb ground_ = 0;
  int lineHeight_ = 0;
  int ascent_ = 0;
  QHash<quint64, QImage> cells_;  // by character and ink
  QHash<char16_t, int> advances_;
};
