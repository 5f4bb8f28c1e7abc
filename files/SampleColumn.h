#pragma once
// One channel's values of a file opened again. The program writes volts with three decimals, so
// a column holds whole thousandths in 16 bits while every value is one (a day's log at 10 ms is
// 8.6 million rows a channel); a value that is not turns the column into 32-bit floats.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// Gives back what a column reserved beyond its rows where that is more than an eighth of them: the
// copy that giving it back takes would cost a day's log about 40 ms and, for the moment, the
// column twice, for the few percent a reading's estimate leaves over.
template <typename T>
void ShrinkWhereWorthIt(std::vector<T>& column) {
  if (column.capacity() - column.size() > column.size() / 8) column.shrink_to_fit();
}

class SampleColumn {
 public:
  std::size_t Size() const { return holdsFloats_ ? floats_.size() : thousandths_.size(); }
  bool HoldsThousandths() const { return !holdsFloats_; }
  double At(std::size_t row) const {
    return HoldsThousandths() ? thousandths_[row] / 1000.0 : static_cast<double>(floats_[row]);
  }
  const std::vector<std::int16_t>& Thousandths() const { return thousandths_; }
  const std::vector<float>& Floats() const { return floats_; }

  void Reserve(std::size_t rows);
  // A value given as whole thousandths, kept exactly where 16 bits hold it.
  void AppendThousandths(std::int64_t thousandths) {
    if (HoldsThousandths() && thousandths >= std::numeric_limits<std::int16_t>::min() &&
        thousandths <= std::numeric_limits<std::int16_t>::max()) {
      thousandths_.push_back(static_cast<std::int16_t>(thousandths));
      return;
    }
    AppendFloat(static_cast<float>(thousandths / 1000.0));
  }
  void AppendFloat(float value);
  // Another column's values after these, as if appended one by one.
  void Append(const SampleColumn& more);
  void Truncate(std::size_t rows);
  void ShrinkToFit();
  std::size_t Bytes() const {
    return thousandths_.capacity() * sizeof(std::int16_t) + floats_.capacity() * sizeof(float);
  }

 private:
  void TurnToFloats();

  std::vector<std::int16_t> thousandths_;
  std::vector<float> floats_;
  bool holdsFloats_ = false;
};
