#include "TCanvasShapedText.h"

#include <QFont>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

// Breaks, tabs and other controls are laid out differently by a text layout than by drawText.
bool PlainLine(const QString& text) {
  return std::none_of(text.begin(), text.end(), [](QChar c) {
    return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
  });
}

}  // namespace

void ShapedTextCache::Draw(QPainter& painter, const QPointF& baseline, const QFont& font,
                           const QString& text) {
  if (!PlainLine(text)) return painter.drawText(baseline, text);
  auto found = shaped_.constFind(text);
  if (found == shaped_.cend()) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());  // as drawText takes it
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.textLength() != text.size()) return painter.drawText(baseline, text);
    if (shaped_.size() >= 512) shaped_.clear();  // bounded: a meter's readouts are many
    found = shaped_.insert(text, Shaped{layout.glyphRuns(), line.ascent()});
  }
  const QPointF topLeft(baseline.x(), baseline.y() - found->ascent);
  for (const QGlyphRun& run : found->runs) painter.drawGlyphRun(topLeft, run);
}
