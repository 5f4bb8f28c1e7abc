#pragma once
// The times of a file's rows, in ticks (milliseconds, or microseconds for files written with six
// decimals) since its first row. Kept as the step from the row before in 16 bits, with the rare
// longer step (the box away for a while) apart, and the time itself at every 64th row: little over
// two bytes a row instead of eight, which is what keeps a day's log at 10 ms within a quarter of its
// samples. A row's time is summed from the mark before it; a redraw looks up thousands of rows, and
// at every 1024th row those sums took a third of a zoom step's redraw.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "SampleColumn.h"

class TimeColumn {
 public:
  explicit TimeColumn(std::int64_t ticksPerSecond = 1000) : ticksPerSecond_(ticksPerSecond) {}

  std::int64_t TicksPerSecond() const { return ticksPerSecond_; }
  std::size_t Size() const { return steps_.size(); }
  bool Empty() const { return steps_.empty(); }
  // The row's time as the file gives it (t/s), in ticks.
  std::int64_t At(std::size_t row) const;
  double SecondsAt(std::size_t row) const { return static_cast<double>(At(row)) / ticksPerSecond_; }
  // The step from the row before, in ticks (0 for the first row): the rows' times one after
  // another without At's walk from the mark.
  std::int64_t StepAt(std::size_t row) const;
  // The row whose time is nearest to `ticks` (the earlier one of two as near); 0 when empty.
  std::size_t Nearest(std::int64_t ticks) const;
  // The first row whose time is `ticks` or later; Size() when there is none.
  std::size_t FirstAtOrAfter(std::int64_t ticks) const;
  // The step most rows take: the file's interval.
  std::int64_t TypicalStep() const;
  // The rows whose step from the row before is longer than `limit` ticks, ascending.
  std::vector<std::size_t> RowsAfterStepsOver(std::int64_t limit) const;

  void Reserve(std::size_t rows);
  std::size_t Capacity() const { return steps_.capacity(); }
  void Append(std::int64_t ticks);
  // Rows whose steps were worked out elsewhere (a piece of a file, on another thread): makes room
  // for `rows` more steps and returns where they go, for the caller to write there as Append
  // encodes them (on any thread, before the column is read or grown again). The caller adds their
  // marks and long steps with AddMark and AddFar; `lastTicks` is the last new row's time.
  std::uint16_t* GrowSteps(std::size_t rows, std::int64_t lastTicks);
  // The time of the next row that is a multiple of MarkEvery().
  void AddMark(std::int64_t ticks) { marks_.push_back(ticks); }
  // A step that is no short step, at `row` after those added before.
  void AddFar(std::size_t row, std::int64_t step) { far_.emplace_back(row, step); }
  static constexpr std::size_t MarkEvery() { return std::size_t{1} << kMarkShift; }
  // Whether 16 bits keep the step itself; the others are kFar there and kept in far_.
  static bool IsShort(std::int64_t step) { return step >= 0 && step < kFar; }
  static constexpr std::uint16_t kFar = 0xFFFF;
  void Truncate(std::size_t rows);
  void ShrinkToFit();
  std::size_t Bytes() const;

 private:
  static constexpr int kMarkShift = 6;

  std::int64_t ticksPerSecond_;
  ColumnVector<std::uint16_t> steps_;
  std::vector<std::int64_t> marks_;                        // At(k << kMarkShift)
  std::vector<std::pair<std::size_t, std::int64_t>> far_;  // row, step; rows ascending
  std::int64_t last_ = 0;
};
