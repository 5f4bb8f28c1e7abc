#pragma once
// Opaque text cells kept as pixels. A text drawn with a solid brush sets every pixel of its cell
// to the same values wherever it is drawn (whole-pixel offsets keep the glyphs' sub-pixel
// positions), so a cell seen again is copied instead of drawn: a control draws the same labels
// at every repaint. A text whose ink reaches beyond its cell blends with what lies there and is
// always drawn. It earns its keep in the live view, where a meter's readouts come back again and
// again: without it, a reading of the overview's eight meters and bars takes 727,000 instructions
// instead of 611,000 (bench/live_view_readings under callgrind, the simulated signals), which at
// 50 readings a second and the 1.3 billion instructions a second that this work runs at when paced
// every 20 ms is 0.4 points of a core.

#include <QHash>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>
#include <functional>

class QPainter;

class TextCellCache {
 public:
  struct Key {
    QString text;
    int orientation;  // tenths of a degree
    QRgb ink, paper;  // text and cell colour
    int ratio;        // device pixels per logical pixel
    QImage::Format format;
    bool operator==(const Key&) const = default;
  };

  // The pixels of a cell whose bounds, relative to the reference point and in logical pixels, are
  // `bounds`, and which `paint` draws on a painter whose origin is the reference point; null when
  // the text has to be drawn (its ink reaches beyond the cell). Ink is looked for up to
  // `reach` logical pixels around the cell (the font's height: glyphs overhang by a fraction).
  // When there is no room for a new cell, the cells kept are dropped for it.
  template <class Paint>
  const QImage* Find(const Key& key, const QRect& bounds, int reach, Paint&& paint) {
    // A template, so that a cell seen before wraps no callable: the readouts come every reading.
    if (const auto cell = cells_.constFind(key); cell != cells_.cend())
      return cell->isNull() ? nullptr : &*cell;
    if (cells_.size() >= kCapacity) cells_.clear();
    return Make(key, bounds, reach, paint);
  }
  // For a new font face.
  void Clear() { cells_.clear(); }

 private:
  const QImage* Make(const Key& key, const QRect& bounds, int reach,
                     const std::function<void(QPainter&)>& paint);

  static constexpr qsizetype kCapacity = 256;
  QHash<Key, QImage> cells_;  // a null image: the ink reaches beyond the cell
};

size_t qHash(const TextCellCache::Key& key, size_t seed = 0);
