#pragma once
// A number's characters as their glyph run draws them, kept one by one: each character's glyph
// on the cell's paper at the fraction of a pixel where the run puts it. Where no two glyphs of a
// number reach into the same pixel and none reaches out of the number's cell, the cell filled
// with the paper and each glyph's inked columns copied onto it are the run's pixels: a pixel has
// the ink of one glyph at most, blended onto the paper as in the run.

#include <QGlyphRun>
#include <QImage>
#include <QRgb>
#include <unordered_map>

struct NumberPiece {
  QImage pixels;   // the glyph's inked columns on the paper over the cell's rows, device pixels
  int origin = 0;  // the column of `pixels` where the glyph's whole-pixel position lies
  // The columns with ink, relative to the origin; none where inkLeft > inkRight.
  int inkLeft = 0, inkRight = -1;
  bool inside = false;  // no ink above or below the cell's rows
};

class NumberPieces {
 public:
  struct Key {
    int character;  // its place in the number characters
    int phase;      // the glyph's position after the whole pixel, in 64ths of a logical pixel
    QRgb ink, paper;
    int ratio;  // device pixels per logical pixel
    QImage::Format format;
    bool operator==(const Key&) const = default;
  };

  // The piece kept for `key`, or null. A piece stays where it is while others are made.
  const NumberPiece* Find(const Key& key) const {
    const auto piece = pieces_.find(key);
    return piece == pieces_.end() ? nullptr : &piece->second;
  }
  // Makes and keeps the piece of `run` (the character's glyph alone, at the origin) for a cell
  // whose baseline lies `ascent` logical pixels below its top and that is `height` high; ink is
  // looked for up to `reach` logical pixels around it.
  const NumberPiece& Make(const Key& key, const QGlyphRun& run, int ascent, int height, int reach);
  // Before a number's pieces are looked for: drops the kept ones where `pieces` more might not
  // fit (every colour makes its own).
  void MakeRoom(std::size_t pieces) {
    if (pieces_.size() + pieces > kCapacity) pieces_.clear();
  }
  // For a new font face.
  void Clear() { pieces_.clear(); }

 private:
  static constexpr std::size_t kCapacity = 4096;
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  std::unordered_map<Key, NumberPiece, KeyHash> pieces_;
};
