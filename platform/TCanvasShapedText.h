#pragma once
// Texts shaped once and drawn again from their glyphs. Shaping (finding the font for each
// script, HarfBuzz, the glyph positions) is three quarters of what QPainter::drawText costs, and a
// control draws the same texts at every repaint: a diagram its labels and captions, a meter its
// scale and, again and again, the same readouts. The glyphs and positions are what drawText
// would compute, and drawn through the same glyph cache they give the same pixels, at every pixel
// ratio and turned. Measured: the empty diagram's repaint at 630 x 372 went from 89 to 53 µs.

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

class QFont;
class QPainter;

class ShapedTextCache {
 public:
  // Draws the text as painter.drawText(baseline, text) does with this font and the painter's pen.
  // The texts must all be shaped for the same font: Clear when it changes.
  void Draw(QPainter& painter, const QPointF& baseline, const QFont& font, const QString& text);
  void Clear() { shaped_.clear(); }

 private:
  struct Shaped {
    QList<QGlyphRun> runs;  // positions relative to the line's top left
    qreal ascent = 0;       // of the line: where its baseline lies
  };

  QHash<QString, Shaped> shaped_;
};
