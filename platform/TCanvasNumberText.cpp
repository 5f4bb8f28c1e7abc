/*
 * Puts the glyph run and width of a number together from characters learnt one at a time, instead
 * of shaping each text. Composable learns the characters and checks each neighbouring pair; Run
 * and Advance then just read those tables unchecked, so they need a text that Composable has
 * accepted since the last Clear.
 */
#include "TCanvasNumberText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>

namespace {

// The place here is the index used by the tables: digits stand at their own value, then '+' is 10
// and the space 14.
constexpr char16_t kSet[] = u"0123456789+-., ";

}  // namespace

int NumberGlyphs::Index(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  for (int k = 10; kSet[k] != 0; ++k)
    if (kSet[k] == u) return k;
  return -1;
}

// Needs a character of the set, as the -1 for others is not caught.
const QString& NumberGlyphs::Text(QChar c) {
  static const std::array<QString, kCharacters> texts = [] {
    std::array<QString, kCharacters> made;
    for (std::size_t k = 0; k < kCharacters; ++k) made[k] = QString(QChar(kSet[k]));
    return made;
  }();
  return texts[static_cast<std::size_t>(Index(c))];
}

// Glyph indexes, advances and pair results hold for one face, so they are dropped together.
void NumberGlyphs::Clear() {
  characters_.fill(Character{});
  pairs_.fill(0);
  face_ = QRawFont();
}

const NumberGlyphs::Character& NumberGlyphs::Learn(int index, const QFont& font) {
  Character& character = characters_[index];
  if (character.state != Character::Unknown) return character;
  // Set first, so that each early return below leaves a lasting refusal and the shaping is not
  // repeated.
  character.state = Character::Unusable;
  // The glyph as shaping finds it, in the face shaping picks for it.
  QTextLayout layout(QString(QChar(kSet[index])), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1) return character;
  // The first character learnt fixes the face; one found in another face is refused, because a
  // glyph run carries a single raw font.
  if (!face_.isValid()) face_ = runs[0].rawFont();
  if (runs[0].rawFont() != face_) return character;
  character.glyph = runs[0].glyphIndexes()[0];
  character.advance = QFontMetricsF(font).horizontalAdvance(QString(QChar(kSet[index])));
  character.state = Character::Usable;
  return character;
}

bool NumberGlyphs::Unkerned(int first, int second, const QFont& font) {
  // 0 is not yet measured, 1 means the advances simply add up, 2 that they don't. Both characters
  // must be learnt before.
  std::uint8_t& pair = pairs_[first * kCharacters + second];
  if (pair == 0) {
    const QString text = QString(QChar(kSet[first])) + QChar(kSet[second]);
    // Advances are whole 64ths of a pixel: the sum is exact.
    const qreal together = QFontMetricsF(font).horizontalAdvance(text);
    pair = together == characters_[first].advance + characters_[second].advance ? 1 : 2;
  }
  return pair == 1;
}

bool NumberGlyphs::Composable(const QString& text, const QFont& font) {
  // Right to left, a sign may be placed after the digits.
  if (text.isEmpty() || text.size() > 32 || QGuiApplication::layoutDirection() != Qt::LeftToRight)
    return false;
  int previous = -1;
  for (const QChar c : text) {
    const int index = Index(c);
    if (index < 0 || Learn(index, font).state != Character::Usable) return false;
    // For "-1.5" the pairs are "-1", "1." and ".5".
    if (previous >= 0 && !Unkerned(previous, index, font)) return false;
    previous = index;
  }
  return true;
}

QGlyphRun NumberGlyphs::Run(const QString& text) const {
  QList<quint32> glyphs(text.size());
  QList<QPointF> positions(text.size());
  qreal x = 0;
  for (qsizetype k = 0; k < text.size(); ++k) {
    const Character& character = characters_[Index(text[k])];
    glyphs[k] = character.glyph;
    positions[k] = QPointF(x, 0);
    // With advances of 7.5 the glyphs of "12" lie at 0 and 7.5.
    x += character.advance;
  }
  QGlyphRun run;
  run.setRawFont(face_);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  return run;
}

qreal NumberGlyphs::Advance(const QString& text) const {
  qreal sum = 0;
  for (const QChar c : text) sum += characters_[Index(c)].advance;
  return sum;
}
