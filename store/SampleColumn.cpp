/*
 * Keeps the values in one of two vectors, 16-bit thousandths or floats, and looks at the form
 * before each write. The switch goes one way: TurnToFloats carries the values over, and no method
 * here turns them back. To fill a column in pieces, Grow settles form and size, then CopyIn writes
 * the rows.
 */
#include "SampleColumn.h"

#include <algorithm>

void SampleColumn::Reserve(std::size_t rows) {
  if (HoldsThousandths())
    thousandths_.reserve(rows);
  else
    floats_.reserve(rows);
}

void SampleColumn::AppendFloat(float value) {
  if (HoldsThousandths()) TurnToFloats();
  floats_.push_back(value);
}

void SampleColumn::Append(const SampleColumn& more) {
  if (HoldsThousandths() && more.HoldsThousandths()) {
    thousandths_.insert(thousandths_.end(), more.thousandths_.begin(), more.thousandths_.end());
    return;
  }
  if (HoldsThousandths()) TurnToFloats();
  if (more.HoldsThousandths())
    for (const std::int16_t value : more.thousandths_) floats_.push_back(static_cast<float>(value / 1000.0));
  else
    floats_.insert(floats_.end(), more.floats_.begin(), more.floats_.end());
}

void SampleColumn::Grow(const SampleColumn& more) {
  if (HoldsThousandths() && !more.HoldsThousandths()) TurnToFloats();
  if (HoldsThousandths())
    thousandths_.resize(thousandths_.size() + more.Size());
  else
    floats_.resize(floats_.size() + more.Size());
}

// Changes neither form nor size, so a column still in thousandths may only be given thousandths
// here. A thousandth value of 1500 enters a float column as 1.5.
void SampleColumn::CopyIn(std::size_t at, const SampleColumn& more) {
  if (HoldsThousandths())
    std::copy(more.thousandths_.begin(), more.thousandths_.end(), thousandths_.begin() + at);
  else if (more.HoldsThousandths())
    std::transform(more.thousandths_.begin(), more.thousandths_.end(), floats_.begin() + at,
                   [](std::int16_t value) { return static_cast<float>(value / 1000.0); });
  else
    std::copy(more.floats_.begin(), more.floats_.end(), floats_.begin() + at);
}

void SampleColumn::TurnToFloats() {
  // Keeps the room Reserve made, and at least one place for a value to follow: 8 of 8 used gives
  // 9.
  floats_.reserve(std::max(thousandths_.capacity(), thousandths_.size() + 1));
  for (const std::int16_t value : thousandths_) floats_.push_back(static_cast<float>(value / 1000.0));
  // Swapping with an empty vector frees the memory; clear() would keep it.
  ColumnVector<std::int16_t>().swap(thousandths_);
  holdsFloats_ = true;
}

// The minimum keeps resize from adding unwritten rows.
void SampleColumn::Truncate(std::size_t rows) {
  if (HoldsThousandths())
    thousandths_.resize(std::min(rows, thousandths_.size()));
  else
    floats_.resize(std::min(rows, floats_.size()));
}

void SampleColumn::ShrinkToFit() {
  ShrinkWhereWorthIt(thousandths_);
  ShrinkWhereWorthIt(floats_);
}
