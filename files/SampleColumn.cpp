/*
 * Keeps a column's values in one of two vectors: 16-bit thousandths at first, floats once a value
 * or an appended column needs them. The switch goes one way; truncating does not undo it.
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

void SampleColumn::TurnToFloats() {
  // Carries over the room already reserved, with space for at least one more row.
  floats_.reserve(std::max(thousandths_.capacity(), thousandths_.size() + 1));
  for (const std::int16_t value : thousandths_) floats_.push_back(static_cast<float>(value / 1000.0));
  // The swap frees the memory, which clear() would keep as capacity.
  std::vector<std::int16_t>().swap(thousandths_);
  holdsFloats_ = true;
}

void SampleColumn::Truncate(std::size_t rows) {
  // Without the min, a larger count would pad the column with zeros.
  if (HoldsThousandths())
    thousandths_.resize(std::min(rows, thousandths_.size()));
  else
    floats_.resize(std::min(rows, floats_.size()));
}

void SampleColumn::ShrinkToFit() {
  ShrinkWhereWorthIt(thousandths_);
  ShrinkWhereWorthIt(floats_);
}
