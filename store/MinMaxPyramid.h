#pragma once
// The least and the greatest value of any run of a column's samples, exactly, in a few dozen
// steps: what a pixel column of a curve over millions of samples shows, so that no spike is lost at
// any zoom. Level 0 keeps the least and greatest of each block of 16 samples, each further level of
// each 4 blocks of the level below: about a sixth of the samples again. It is built at once over a
// file's column, or grows with a column that rows are appended to, to the same blocks either way.

#include <cstddef>
#include <utility>
#include <vector>

#include "SampleColumn.h"

class MinMaxPyramid {
 public:
  MinMaxPyramid() = default;
  explicit MinMaxPyramid(const SampleColumn& column);

  // Brings the pyramid up to `column`, the column it was built over with rows appended since (or
  // any column, for a pyramid that covers none yet): only the blocks the new rows fall in are
  // worked out, so that a row appended costs a block at each level. A column that turned to
  // floats meanwhile is taken again from its first row.
  void Grow(const SampleColumn& column);
  // The rows of the column it covers.
  std::size_t Rows() const { return rows_; }

  // Of the samples [first, last) of `column`, the column it was built over; (0, 0) for an empty run.
  std::pair<double, double> MinMax(const SampleColumn& column, std::size_t first, std::size_t last) const;
  std::size_t Bytes() const;
  bool operator==(const MinMaxPyramid&) const = default;

  static constexpr std::size_t kBase = 16;
  static constexpr std::size_t kFan = 4;

 private:
  template <class T>
  struct Levels {
    std::vector<std::vector<std::pair<T, T>>> levels;
    // The blocks of the rows from `from` on worked out again, the rows before it as they were.
    void Extend(const ColumnVector<T>& values, std::size_t from);
    std::pair<T, T> MinMax(const ColumnVector<T>& samples, std::size_t first, std::size_t last) const;
    bool operator==(const Levels&) const = default;
  };

  Levels<std::int16_t> thousandths_;
  Levels<float> floats_;
  bool holdsThousandths_ = true;
  std::size_t rows_ = 0;
};
