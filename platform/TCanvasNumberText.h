#pragma once
// Numbers drawn from their characters' glyphs, without shaping. A meter's readout is a new number
// at almost every reading, so a kept cell of it does not help, and shaping it anew was a third of
// what its text cost. Digits, signs and separators take part in no substitution;
// where no pair of them is kerned (their advances add up as shaping gives them), a number's
// glyphs sit at the sums of the advances before them, which is the run drawText draws.
// Measured (meter_bench): a new readout takes 1.9 µs, against 4.1 µs drawn with drawText in its
// cell; side by side in the live view (bench/live_view_cpu.sh), drawText for the five moving
// readouts took 0.24 points of a core more, the floor at 1.01 %.

#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>

class QFont;

class NumberGlyphs {
 public:
  NumberGlyphs() { Clear(); }

  // Whether the text is such a number (digits, signs, separators and spaces; at most 32
  // characters, left to right) in `font`. The answers are kept for one face: Clear when it changes.
  bool Composable(const QString& text, const QFont& font);
  // For a composable text: its glyphs with the baseline's start at (0, 0), and its advance.
  QGlyphRun Run(const QString& text) const;
  qreal Advance(const QString& text) const;
  // For a character of a composable text: its advance, and itself as a text, kept.
  qreal Advance(QChar c) const { return characters_[Index(c)].advance; }
  static const QString& Text(QChar c);
  // The character's place in the set, or -1.
  static int Index(QChar c);
  void Clear();

  // How many characters a composable text is made of.
  static constexpr std::size_t kCharacters = 15;

 private:
  struct Character {
    enum { Unknown, Usable, Unusable } state = Unknown;
    quint32 glyph = 0;
    qreal advance = 0;
  };
  const Character& Learn(int index, const QFont& font);
  bool Unkerned(int first, int second, const QFont& font);

  std::array<Character, kCharacters> characters_;
  // Per pair of characters: 0 not yet asked, 1 their advances add up, 2 they do not.
  std::array<std::uint8_t, kCharacters * kCharacters> pairs_;
  QRawFont face_;  // the characters' glyphs are all of this face
};
