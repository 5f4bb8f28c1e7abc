#pragma once
// The sum and the sum of squares of any run of a column's samples, for its mean, RMS and standard
// deviation, in a handful of steps however long the run. Kept as running sums at the end of each
// block of 64 samples (the pyramid's second level): a run's sums are the difference of the sums at
// its two ends plus at most 63 samples at each. Sums subtract, unlike minima and maxima, so no
// pyramid of them is needed, and each block costs 16 bytes (a day's log at 10 ms: 2.2 MB a channel).
//
// A column of thousandths keeps its sums in 64-bit integers: exact for any run of up to 8 billion
// rows. A column of floats keeps them as pairs of doubles, the second holding what the first
// rounded away (about 32 digits): a float sample squared is exact in a double, and the difference
// of two such sums loses nothing a float sample has, even where σ is a millionth of the mean.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "SampleColumn.h"

// A sum kept to about 32 digits: `high` plus the remainder `low` that `high` could not hold.
struct DoubleDouble {
  double high = 0;
  double low = 0;
  void Add(double value);
  DoubleDouble Minus(const DoubleDouble& other) const;
  double Value() const { return high + low; }
  bool operator==(const DoubleDouble&) const = default;
};

// The sums of a run: in thousandths where the column holds them, else in volts.
struct RunSums {
  std::size_t count = 0;
  bool inThousandths = true;
  std::int64_t sum = 0;           // thousandths
  std::int64_t sumOfSquares = 0;  // thousandths squared
  DoubleDouble floatSum;          // volts
  DoubleDouble floatSumOfSquares;
};

class ColumnSums {
 public:
  // Brings the sums up to `column`, the column they were taken over with rows appended since (a
  // column that turned to floats is taken again from its first row), as MinMaxPyramid::Grow does.
  void Grow(const SampleColumn& column);
  std::size_t Rows() const { return rows_; }
  // Of the samples [first, last) of `column`, the column they were taken over.
  RunSums Sums(const SampleColumn& column, std::size_t first, std::size_t last) const;
  std::size_t Bytes() const;
  bool operator==(const ColumnSums&) const = default;

  static constexpr std::size_t kBlock = 64;

 private:
  struct IntegerSums {
    std::int64_t sum = 0, squares = 0;
    bool operator==(const IntegerSums&) const = default;
  };
  struct FloatSums {
    DoubleDouble sum, squares;
    bool operator==(const FloatSums&) const = default;
  };
  // The sums of the rows [0, row) for a row at no block's end: the block's start's plus the rest.
  IntegerSums IntegerUpTo(const SampleColumn& column, std::size_t row) const;
  FloatSums FloatUpTo(const SampleColumn& column, std::size_t row) const;

  // [b]: the sums of the rows [0, b * kBlock); [0] is zero.
  std::vector<IntegerSums> integers_{IntegerSums{}};
  std::vector<FloatSums> floats_{FloatSums{}};
  bool holdsThousandths_ = true;
  std::size_t rows_ = 0;
};
