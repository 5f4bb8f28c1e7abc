#pragma once
// Samples: the rows' times (or none, where the rows are their own axis, as in an XY recording),
// each channel's column of values with the min/max pyramid that draws it at any zoom, and where
// rows are missing (a log keeps going while the box is away; those stretches are gaps, not lines
// between their ends). A recording grows it row by row, the pyramids with it; a file's reader
// fills the columns in bulk and finishes them once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "ColumnSums.h"
#include "MinMaxPyramid.h"
#include "SampleColumn.h"
#include "SampleRows.h"
#include "TimeColumn.h"

class SampleStore : public SampleRows {
 public:
  SampleStore() = default;
  // `columns` empty columns; times in ticks of 1 / ticksPerSecond seconds.
  explicit SampleStore(std::size_t columns, std::int64_t ticksPerSecond = 1000);

  std::size_t Columns() const { return columns_.size(); }
  std::size_t Rows() const override { return columns_.empty() ? 0 : columns_.front().values.Size(); }
  const SampleColumn& Values(std::size_t column) const { return columns_[column].values; }
  const MinMaxPyramid& Pyramid(std::size_t column) const { return columns_[column].pyramid; }
  // The column's running sums, for the statistics of any run (RangeStatistics.h).
  const ColumnSums& Sums(std::size_t column) const { return columns_[column].sums; }
  // The least and greatest of the column's rows [first, last); (0, 0) for none.
  std::pair<double, double> MinMax(std::size_t column, std::size_t first, std::size_t last) const override {
    return columns_[column].pyramid.MinMax(columns_[column].values, first, last);
  }
  // A value as whole thousandths: exactly what AppendRow was given (a column of floats rounds).
  std::int32_t ThousandthsAt(std::size_t column, std::size_t row) const {
    const SampleColumn& values = columns_[column].values;
    return values.HoldsThousandths() ? values.Thousandths()[row] : RoundedThousandths(values.Floats()[row]);
  }
  // A row's values as whole thousandths, one for each column of `into`'s size.
  void RowThousandths(std::size_t row, std::span<std::int32_t> into) const;
  // Empty when the rows have no times.
  const TimeColumn& Times() const { return times_; }

  // As the views pull them: a row's seconds since the first row, or the row itself without times.
  double XOf(std::size_t row) const override;
  std::size_t FirstAtOrAfter(double x) const override;
  std::size_t Nearest(double x) const override;
  double Value(std::size_t column, std::size_t row) const override { return columns_[column].values.At(row); }
  bool GapBetween(std::size_t before, std::size_t after) const override;
  // Rows with rows missing before them, ascending (by Finish).
  const std::vector<std::size_t>& GapsBefore() const { return gapsBefore_; }
  // Rows where the time starts again (a later run or recording), ascending.
  const std::vector<std::size_t>& Restarts() const { return restarts_; }
  // What the samples, times and pyramids take.
  std::size_t Bytes() const;

  // Row by row: one value for each column, in thousandths (kept exactly where 16 bits hold them),
  // with the row's time in ticks or, in a store whose rows have none, without. The pyramids grow
  // with the row, and the sums.
  void AppendRow(std::int64_t ticks, std::span<const std::int32_t> thousandths);
  void AppendRow(std::span<const std::int32_t> thousandths);
  // Room for `rows` rows, so that appending them moves nothing.
  void Reserve(std::size_t rows);
  // No rows; the columns and the room reserved stay.
  void Clear();

  // In bulk, for a reader: a column more (with the values it holds), the columns and the times
  // written directly, the restarts said, and then Finish.
  void AddColumn(SampleColumn values = {});
  SampleColumn& MutableValues(std::size_t column) { return columns_[column].values; }
  TimeColumn& MutableTimes() { return times_; }
  void AddRestart(std::size_t row) { restarts_.push_back(row); }
  // After the last row: brings the pyramids and the sums up to the rows, finds the gaps (a step over one and
  // a half times the one most rows take, and every restart) and gives back what the columns reserved beyond
  // their rows. The columns on up to `threads` threads at once.
  void Finish(int threads = 1);

 private:
  struct Column {
    SampleColumn values;
    MinMaxPyramid pyramid;
    ColumnSums sums;
  };
  static std::int32_t RoundedThousandths(float value);
  void AppendValues(std::span<const std::int32_t> thousandths);
  void FinishTimes();

  std::vector<Column> columns_;
  TimeColumn times_;
  std::vector<std::size_t> gapsBefore_;
  std::vector<std::size_t> restarts_;
};
