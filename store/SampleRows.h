#pragma once
// Samples as the views pull them (a curve view, its cursor): rows in the order of their place on the
// X axis (seconds since the first row, or the row itself where rows have no times), each channel's
// value at a row, the least and greatest of a run of rows, and where rows are missing. A store gives
// them from its columns and pyramids.

#include <algorithm>
#include <cstddef>
#include <utility>

class SampleRows {
 public:
  virtual ~SampleRows() = default;

  virtual std::size_t Rows() const = 0;
  // The row's place on the X axis.
  virtual double XOf(std::size_t row) const = 0;
  // The first row at x or later; Rows() where there is none.
  virtual std::size_t FirstAtOrAfter(double x) const = 0;
  // The row nearest to x; 0 without rows.
  virtual std::size_t Nearest(double x) const = 0;
  virtual double Value(std::size_t channel, std::size_t row) const = 0;
  // The least and greatest of the channel's rows [first, end); (0, 0) for none. Row by row here; a
  // store's pyramids answer in a few steps.
  virtual std::pair<double, double> MinMax(std::size_t channel, std::size_t first, std::size_t end) const {
    if (first >= end) return {0, 0};
    double low = Value(channel, first), high = low;
    for (std::size_t row = first + 1; row < end; ++row) {
      const double value = Value(channel, row);
      low = std::min(low, value);
      high = std::max(high, value);
    }
    return {low, high};
  }
  // Whether rows are missing between two rows, before < after.
  virtual bool GapBetween(std::size_t before, std::size_t after) const = 0;

 protected:
  SampleRows() = default;
  SampleRows(const SampleRows&) = default;
  SampleRows& operator=(const SampleRows&) = default;
};
