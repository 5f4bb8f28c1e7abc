/*
 * Keeps running sums at block ends and answers a run as the difference of two prefixes. Grow must
 * have taken in a column's rows before Sums can count them. Sums then has the matching UpTo method
 * complete each end from the column itself, so the same column must be passed to both.
 */
#include "ColumnSums.h"

#include <algorithm>

void DoubleDouble::Add(double value) {
  // Knuth's two-sum: what high + value rounds away, exactly, carried in low.
  const double sum = high + value;
  const double back = sum - high;
  // With high = 2^53 and value = 1, sum rounds to 2^53 and back is 0, so error is the lost 1.
  const double error = (high - (sum - back)) + (value - back);
  high = sum;
  low += error;
}

DoubleDouble DoubleDouble::Minus(const DoubleDouble& other) const {
  DoubleDouble difference{high, 0};
  difference.Add(-other.high);
  difference.low += low - other.low;
  return difference;
}

void ColumnSums::Grow(const SampleColumn& column) {
  if (column.HoldsThousandths() != holdsThousandths_) {
    // The zero entry must stay: Grow takes size() - 1 as the number of blocks done and continues
    // from back().
    integers_.assign(1, IntegerSums{});
    floats_.assign(1, FloatSums{});
    holdsThousandths_ = column.HoldsThousandths();
    rows_ = 0;
  }
  // Full blocks only: 130 rows give 2, with entries for rows 0, 64 and 128. Finished blocks are
  // not summed again, so their rows must not change.
  const std::size_t blocks = column.Size() / kBlock;
  if (holdsThousandths_) {
    const auto& values = column.Thousandths();
    for (std::size_t block = integers_.size() - 1; block < blocks; ++block) {
      IntegerSums sums = integers_.back();
      for (std::size_t row = block * kBlock; row < (block + 1) * kBlock; ++row) {
        const std::int64_t value = values[row];
        sums.sum += value;
        sums.squares += value * value;
      }
      integers_.push_back(sums);
    }
  } else {
    const auto& values = column.Floats();
    for (std::size_t block = floats_.size() - 1; block < blocks; ++block) {
      FloatSums sums = floats_.back();
      for (std::size_t row = block * kBlock; row < (block + 1) * kBlock; ++row) {
        const double value = values[row];
        sums.sum.Add(value);
        sums.squares.Add(value * value);
      }
      floats_.push_back(sums);
    }
  }
  // Counts the rows of an unfinished last block too, which the UpTo methods read from the column.
  rows_ = column.Size();
}

ColumnSums::IntegerSums ColumnSums::IntegerUpTo(const SampleColumn& column, std::size_t row) const {
  // Row 130 starts from entry 2 and adds rows 128 and 129; row 128 adds none.
  const std::size_t block = row / kBlock;
  IntegerSums sums = integers_[block];
  const auto& values = column.Thousandths();
  for (std::size_t k = block * kBlock; k < row; ++k) {
    const std::int64_t value = values[k];
    sums.sum += value;
    sums.squares += value * value;
  }
  return sums;
}

ColumnSums::FloatSums ColumnSums::FloatUpTo(const SampleColumn& column, std::size_t row) const {
  const std::size_t block = row / kBlock;
  FloatSums sums = floats_[block];
  const auto& values = column.Floats();
  for (std::size_t k = block * kBlock; k < row; ++k) {
    const double value = values[k];
    sums.sum.Add(value);
    sums.squares.Add(value * value);
  }
  return sums;
}

RunSums ColumnSums::Sums(const SampleColumn& column, std::size_t first, std::size_t last) const {
  // The limit to rows_ keeps both block indexes within the entries Grow has made.
  last = std::min({last, column.Size(), rows_});
  RunSums run;
  run.inThousandths = holdsThousandths_;
  if (first >= last) return run;
  run.count = last - first;
  if (holdsThousandths_) {
    const IntegerSums to = IntegerUpTo(column, last), from = IntegerUpTo(column, first);
    run.sum = to.sum - from.sum;
    run.sumOfSquares = to.squares - from.squares;
  } else {
    const FloatSums to = FloatUpTo(column, last), from = FloatUpTo(column, first);
    run.floatSum = to.sum.Minus(from.sum);
    run.floatSumOfSquares = to.squares.Minus(from.squares);
  }
  return run;
}

std::size_t ColumnSums::Bytes() const {
  // Capacity rather than size, so room reserved for growth counts.
  return integers_.capacity() * sizeof(IntegerSums) + floats_.capacity() * sizeof(FloatSums);
}
