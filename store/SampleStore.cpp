/*
 * Places rows on the X axis and fills the value columns beside their times. Rows come one at a
 * time through AppendRow, which brings pyramids and sums along, or in bulk, after which Finish
 * does that for whole columns and lists the gaps. Until Finish has run, GapBetween finds none,
 * since only FinishTimes fills gapsBefore_.
 */
#include "SampleStore.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <iterator>
#include <thread>

SampleStore::SampleStore(std::size_t columns, std::int64_t ticksPerSecond)
    : columns_(columns), times_(ticksPerSecond) {}

std::size_t SampleStore::Bytes() const {
  std::size_t bytes = times_.Bytes();
  for (const Column& column : columns_)
    bytes += column.values.Bytes() + column.pyramid.Bytes() + column.sums.Bytes();
  return bytes;
}

// Rounds because a float seldom holds a decimal exactly: 1.234 is kept as about 1.23399997, which
// a plain cast would turn into 1233.
std::int32_t SampleStore::RoundedThousandths(float value) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(value) * 1000.0));
}

void SampleStore::RowThousandths(std::size_t row, std::span<std::int32_t> into) const {
  for (std::size_t k = 0; k < into.size(); ++k) into[k] = ThousandthsAt(k, row);
}

double SampleStore::XOf(std::size_t row) const {
  if (times_.Empty()) return static_cast<double>(row);
  return static_cast<double>(times_.At(row) - times_.At(0)) / static_cast<double>(times_.TicksPerSecond());
}

std::size_t SampleStore::FirstAtOrAfter(double x) const {
  if (times_.Empty())
    return static_cast<std::size_t>(std::clamp(std::ceil(x), 0.0, static_cast<double>(Rows())));
  const double ticks = x * static_cast<double>(times_.TicksPerSecond());
  if (ticks <= 0) return 0;
  // Rows lie on whole ticks, so rounding up loses none: the first row at 12.4 ticks or later is
  // the first at 13 or later.
  std::size_t row = times_.FirstAtOrAfter(times_.At(0) + static_cast<std::int64_t>(std::ceil(ticks)));
  // Near a whole tick the product may round to the other side of it (2.007 s * 1000 is a little
  // above 2007, 0.043000000000000003 s * 1000 is 43): there the rows' places, as XOf gives them,
  // decide. Looked at only that near, since the columns of every repaint ask here.
  if (std::abs(ticks - std::round(ticks)) <= ticks * 1e-12) {
    while (row > 0 && XOf(row - 1) >= x) --row;
    while (row < Rows() && XOf(row) < x) ++row;
  }
  return row;
}

std::size_t SampleStore::Nearest(double x) const {
  const std::size_t rows = Rows();
  // Without this, rows - 1 below would wrap around.
  if (rows == 0) return 0;
  if (times_.Empty())
    return static_cast<std::size_t>(std::clamp(std::round(x), 0.0, static_cast<double>(rows - 1)));
  const auto ticks =
      static_cast<std::int64_t>(std::llround(x * static_cast<double>(times_.TicksPerSecond())));
  return std::min(times_.Nearest(times_.At(0) + ticks), rows - 1);
}

// An entry g means rows are missing just before g, so it counts when before < g <= after. With an
// entry 5, rows 4 and 5 have a gap between them, rows 5 and 9 do not.
bool SampleStore::GapBetween(std::size_t before, std::size_t after) const {
  const auto gap = std::upper_bound(gapsBefore_.begin(), gapsBefore_.end(), before);
  return gap != gapsBefore_.end() && *gap <= after;
}

void SampleStore::AppendValues(std::span<const std::int32_t> thousandths) {
  assert(thousandths.size() == columns_.size());
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    columns_[k].values.AppendThousandths(thousandths[k]);
    columns_[k].pyramid.Grow(columns_[k].values);
    columns_[k].sums.Grow(columns_[k].values);
  }
}

void SampleStore::AppendRow(std::int64_t ticks, std::span<const std::int32_t> thousandths) {
  times_.Append(ticks);
  AppendValues(thousandths);
}

// For stores without times: a row added this way to a timed store would have no entry in times_,
// which XOf looks up by row.
void SampleStore::AppendRow(std::span<const std::int32_t> thousandths) {
  AppendValues(thousandths);
}

void SampleStore::Reserve(std::size_t rows) {
  for (Column& column : columns_) column.values.Reserve(rows);
  times_.Reserve(rows);
}

void SampleStore::Clear() {
  for (Column& column : columns_) {
    // Truncate keeps the room but also the form, so a column of floats is replaced instead and
    // gives up its room.
    if (column.values.HoldsThousandths())
      column.values.Truncate(0);
    else
      column.values = SampleColumn();  // thousandths again
    column.pyramid = MinMaxPyramid();
    column.sums = ColumnSums();
  }
  times_.Truncate(0);
  gapsBefore_.clear();
  restarts_.clear();
}

void SampleStore::AddColumn(SampleColumn values) {
  columns_.push_back(Column{std::move(values), {}, {}});
}

// With a typical step of 10 ticks the limit is 15: a step of 15 is no gap, 16 is one. A typical
// step of 0, as with fewer than two rows, leaves only the restarts.
void SampleStore::FinishTimes() {
  times_.ShrinkToFit();
  std::vector<std::size_t> gaps;
  if (const std::int64_t typical = times_.TypicalStep(); typical > 0)
    gaps = times_.RowsAfterStepsOver(typical + typical / 2);
  // A restart is a gap however soon the next run began.
  gapsBefore_.clear();
  // Needs both lists ascending, so AddRestart must be called in row order; a row in both is listed
  // once.
  std::set_union(gaps.begin(), gaps.end(), restarts_.begin(), restarts_.end(),
                 std::back_inserter(gapsBefore_));
}

void SampleStore::Finish(int threads) {
  // The times and each column are one task each, taken in turn by the threads.
  const std::size_t tasks = columns_.size() + 1;
  // Each number goes to one thread, and a task touches only its own column or the times and gaps,
  // so no lock is needed.
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t task = next++; task < tasks; task = next++) {
      if (task == columns_.size()) {
        FinishTimes();
        continue;
      }
      Column& column = columns_[task];
      column.values.ShrinkToFit();
      column.pyramid.Grow(column.values);
      column.sums.Grow(column.values);
    }
  };
  std::vector<std::thread> helpers;
  // The calling thread works too: 4 columns make 5 tasks, and 3 threads mean 2 helpers. A thread
  // count below 1 is taken as 1.
  const std::size_t more = std::min<std::size_t>(tasks, static_cast<std::size_t>(std::max(threads, 1))) - 1;
  for (std::size_t k = 0; k < more; ++k) helpers.emplace_back(work);
  work();
  // The helpers use this call's locals by reference, so they must end before it returns.
  for (std::thread& helper : helpers) helper.join();
}
