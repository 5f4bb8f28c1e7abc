#pragma once
// The least and the greatest value of any run of a column's samples, exactly, in a few dozen
// steps: what a pixel column of a curve over millions of samples shows, so that no spike is lost at
// any zoom. Level 0 keeps the least and greatest of each block of 16 samples, each further level of
// each 4 blocks of the level below: about a sixth of the samples again.

#include <cstddef>
#include <utility>
#include <vector>

#include "SampleColumn.h"

class MinMaxPyramid {
 public:
  MinMaxPyramid() = default;
  explicit MinMaxPyramid(const SampleColumn& column);

  // Of the samples [first, last) of `column`, the column it was built over; (0, 0) for an empty run.
  std::pair<double, double> MinMax(const SampleColumn& column, std::size_t first, std::size_t last) const;
  std::size_t Bytes() const;

  static constexpr std::size_t kBase = 16;
  static constexpr std::size_t kFan = 4;

 private:
  template <class T>
  struct Levels {
    std::vector<std::vector<std::pair<T, T>>> levels;
    void Build(const ColumnVector<T>& values);
    std::pair<T, T> MinMax(const ColumnVector<T>& samples, std::size_t first, std::size_t last) const;
  };

  Levels<std::int16_t> thousandths_;
  Levels<float> floats_;
  bool holdsThousandths_ = true;
};
