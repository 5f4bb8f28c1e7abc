#pragma once
// Opaque text cells kept as pixels. A text drawn with a solid brush sets every pixel of its cell
// to the same values wherever it is drawn (whole-pixel offsets keep the glyphs' sub-pixel
// positions), so a cell seen again is copied instead of drawn: a control draws the same labels
// at every repaint. A text whose ink reaches beyond its cell blends with what lies there and is
// always drawn. Measured: the empty diagram's repaint at 630 x 372 went from 53 to 28 µs at
// ratio 1 and from 114 to 73 µs at ratio 2.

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
  // A new cell is kept while there is room; with `evict`, the cells kept are dropped for it when
  // there is none, else it is not made (null).
  template <class Paint>
  const QImage* Find(const Key& key, const QRect& bounds, int reach, Paint&& paint, bool evict = true) {
    // A template, so that a cell seen before wraps no callable: the readouts come every reading.
    if (const auto cell = cells_.constFind(key); cell != cells_.cend())
      return cell->isNull() ? nullptr : &*cell;
    if (cells_.size() >= kCapacity) {
      if (!evict) return nullptr;
      cells_.clear();
    }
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

// What `paint` draws of a cell whose bounds, relative to the painter's origin and in logical
// pixels, are `bounds`, with a margin of `margin` logical pixels around it filled with `surround`.
QImage RenderWithMargin(int ratio, QImage::Format format, const QRect& bounds, int margin, QRgb surround,
                        const std::function<void(QPainter&)>& paint);
