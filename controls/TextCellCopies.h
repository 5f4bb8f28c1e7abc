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
#include <array>
#include <memory>
#include <vector>

class TextCellCopies {
 public:
  // The face, the device pixels per logical pixel and the ground; a change forgets every cell, and
  // gives true.
  bool SetUp(const QFont& font, int ratio, QRgb ground);

  int Width(const QString& text);  // in logical pixels
  int LineHeight() const { return lineHeight_; }
  int Ascent() const { return ascent_; }

  // Copies the cells of text with their top-left corner at (x, y) in logical pixels; the parts
  // outside the image are left out.
  void Draw(QImage& target, int x, int y, const QString& text, QRgb ink);
  // Turns text before, drawn at (x, y) on the ground, into text now: copies only the cells that
  // differ, and where the two part ways in width grounds the rest and draws it anew. Gives the
  // logical pixels it changed (empty for equal texts).
  QRect Redraw(QImage& target, int x, int y, const QString& before, const QString& now, QRgb ink);

 private:
  const QImage& Cell(QChar c, QRgb ink);
  int Advance(QChar c);
  void CopyCell(QImage& target, int x, int y, const QImage& cell);

  QFont font_;
  int ratio_ = 0;
  QRgb ground_ = 0;
  int lineHeight_ = 0;
  int ascent_ = 0;
  // By character and ink. A readout's characters are Latin-1 and its inks a handful: those are
  // found by index, the hash lookups of the others cost a step a tenth of its budget.
  static constexpr int kLatin1 = 256;
  struct Ink {
    QRgb rgb;
    std::array<QImage, kLatin1> cells;
  };
  std::vector<std::unique_ptr<Ink>> inks_;
  QHash<quint64, QImage> otherCells_;
  std::array<int, kLatin1> latin1Advances_{};  // 0 while not asked
  QHash<char16_t, int> otherAdvances_;
};
