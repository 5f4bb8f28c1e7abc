#pragma once
// A number's characters as their glyph run draws them, kept one by one: each character's glyph
// on the cell's paper at the fraction of a pixel where the run puts it. Where no two glyphs of a
// number reach into the same pixel and none reaches out of the number's cell, the cell filled
// with the paper and each glyph's inked columns copied onto it are the run's pixels: a pixel has
// the ink of one glyph at most, blended onto the paper as in the run.

#include <QGlyphRun>
#include <QImage>
#include <QRgb>
#include <array>
#include <memory>
#include <vector>

#include "TCanvasNumberText.h"

struct NumberPiece {
  QImage pixels;   // the glyph's inked columns on the paper over the cell's rows, device pixels
  int origin = 0;  // the column of `pixels` where the glyph's whole-pixel position lies
  // The columns with ink, relative to the origin; none where inkLeft > inkRight.
  int inkLeft = 0, inkRight = -1;
  bool inside = false;  // no ink above or below the cell's rows
};

class NumberPieces {
 public:
  // What every piece of a number shares.
  struct Style {
    QRgb ink, paper;
    int ratio;  // device pixels per logical pixel
    QImage::Format format;
    bool operator==(const Style&) const = default;
  };

  // The piece kept of a character (its place in the number characters) at a phase (the glyph's
  // position after the whole pixel, in 64ths of a logical pixel), or null. A piece stays where it
  // is while others are made. The pieces are found by index: a readout looks for one per digit.
  const NumberPiece* Find(const Style& style, int character, int phase) {
    Styled* styled = Select(style, false);
    return styled ? styled->pieces[Index(character, phase)].get() : nullptr;
  }
  // Makes and keeps the piece of `run` (the character's glyph alone, at the origin) for a cell
  // whose baseline lies `ascent` logical pixels below its top and that is `height` high; ink is
  // looked for up to `reach` logical pixels around it.
  const NumberPiece& Make(const Style& style, int character, int phase, const QGlyphRun& run, int ascent,
                          int height, int reach);
  // Before a number's pieces are looked for: drops the kept ones where `pieces` more might not
  // fit (every colour makes its own).
  void MakeRoom(std::size_t pieces) {
    if (count_ + pieces > kCapacity) Clear();
  }
  // For a new font face.
  void Clear() {
    styles_.clear();
    last_ = nullptr;
    count_ = 0;
  }

 private:
  static constexpr std::size_t kCapacity = 4096;
  static constexpr int kPhases = 64;
  struct Styled {
    Style style;
    std::array<std::unique_ptr<NumberPiece>, NumberGlyphs::kCharacters * kPhases> pieces;
  };
  static std::size_t Index(int character, int phase) {
    return static_cast<std::size_t>(character * kPhases + phase);
  }
  // The pieces of a style, the one asked for last first; made when `make`, else null.
  Styled* Select(const Style& style, bool make);

  std::vector<std::unique_ptr<Styled>> styles_;
  Styled* last_ = nullptr;
  std::size_t count_ = 0;  // pieces kept, of all styles
};
