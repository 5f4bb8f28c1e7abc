#include "TimeColumn.h"

#include <algorithm>
#include <map>

std::int64_t TimeColumn::StepAt(std::size_t row) const {
  if (steps_[row] != kFar) return steps_[row];
  const auto far = std::lower_bound(far_.begin(), far_.end(), row,
                                    [](const auto& entry, std::size_t r) { return entry.first < r; });
  return far->second;
}

std::int64_t TimeColumn::At(std::size_t row) const {
  const std::size_t mark = row >> kMarkShift;
  std::int64_t ticks = marks_[mark];
  for (std::size_t k = (mark << kMarkShift) + 1; k <= row; ++k) ticks += StepAt(k);
  return ticks;
}

std::size_t TimeColumn::Nearest(std::int64_t ticks) const {
  if (steps_.empty()) return 0;
  // From the last mark at or before the time, row by row: rows are in time order, and the next
  // mark is later than the time.
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), ticks);
  const std::size_t mark = after == marks_.begin() ? 0 : static_cast<std::size_t>(after - marks_.begin() - 1);
  std::size_t row = mark << kMarkShift;
  std::int64_t at = marks_[mark];
  while (row + 1 < steps_.size()) {
    const std::int64_t next = at + StepAt(row + 1);
    if (next > ticks) return (next - ticks < ticks - at) ? row + 1 : row;
    ++row;
    at = next;
  }
  return row;
}

std::size_t TimeColumn::FirstAtOrAfter(std::int64_t ticks) const {
  if (steps_.empty()) return 0;
  // From the last mark before the time, row by row: every row up to it is earlier, however many
  // rows share a time.
  const auto first = std::lower_bound(marks_.begin(), marks_.end(), ticks);
  if (first == marks_.begin()) return 0;
  const std::size_t mark = static_cast<std::size_t>(first - marks_.begin() - 1);
  std::size_t row = mark << kMarkShift;
  for (std::int64_t at = marks_[mark]; at < ticks; at += StepAt(row)) {
    if (++row == steps_.size()) return row;
  }
  return row;
}

std::int64_t TimeColumn::TypicalStep() const {
  std::map<std::int64_t, std::size_t> counts;
  // A sample of the steps is enough to find the one most rows take; a long one counts as well
  // (a log every minute steps past what 16 bits hold).
  const std::size_t stride = std::max<std::size_t>(1, steps_.size() / 65536);
  for (std::size_t k = 1; k < steps_.size(); k += stride) ++counts[StepAt(k)];
  if (counts.empty()) return 0;
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

std::vector<std::size_t> TimeColumn::RowsAfterStepsOver(std::int64_t limit) const {
  std::vector<std::size_t> rows;
  if (limit >= kFar) {
    for (const auto& [row, step] : far_)
      if (step > limit) rows.push_back(row);
    return rows;
  }
  // The short steps as they are kept: a long one is kFar, over every limit here. StepAt for each
  // row took a day's log 8 ms.
  const auto shortLimit = static_cast<std::uint16_t>(std::max<std::int64_t>(limit, -1) + 1);
  auto far = far_.begin();
  for (std::size_t k = 1; k < steps_.size(); ++k) {
    if (steps_[k] < shortLimit) continue;
    if (steps_[k] != kFar) {
      rows.push_back(k);
      continue;
    }
    while (far->first < k) ++far;
    if (far->second > limit) rows.push_back(k);
  }
  return rows;
}

void TimeColumn::Reserve(std::size_t rows) {
  steps_.reserve(rows);
  marks_.reserve((rows >> kMarkShift) + 1);
}

void TimeColumn::Append(std::int64_t ticks) {
  const std::size_t row = steps_.size();
  const std::int64_t step = row == 0 ? 0 : ticks - last_;
  if (IsShort(step)) {
    steps_.push_back(static_cast<std::uint16_t>(step));
  } else {
    steps_.push_back(kFar);
    far_.emplace_back(row, step);
  }
  if ((row & ((std::size_t{1} << kMarkShift) - 1)) == 0) marks_.push_back(ticks);
  last_ = ticks;
}

std::uint16_t* TimeColumn::GrowSteps(std::size_t rows, std::int64_t lastTicks) {
  const std::size_t first = steps_.size();
  steps_.resize(first + rows);
  last_ = lastTicks;
  return steps_.data() + first;
}

void TimeColumn::Truncate(std::size_t rows) {
  if (rows >= steps_.size()) return;
  steps_.resize(rows);
  marks_.resize(rows == 0 ? 0 : ((rows - 1) >> kMarkShift) + 1);
  while (!far_.empty() && far_.back().first >= rows) far_.pop_back();
  last_ = rows == 0 ? 0 : At(rows - 1);
}

void TimeColumn::ShrinkToFit() {
  ShrinkWhereWorthIt(steps_);
  ShrinkWhereWorthIt(marks_);
  far_.shrink_to_fit();
}

std::size_t TimeColumn::Bytes() const {
  return steps_.capacity() * sizeof(steps_[0]) + marks_.capacity() * sizeof(marks_[0]) +
         far_.capacity() * sizeof(far_[0]);
}
