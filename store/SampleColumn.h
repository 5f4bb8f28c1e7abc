#pragma once
// One channel's values of a file opened again. The program writes volts with three decimals, so
// a column holds whole thousandths in 16 bits while every value is one (a day's log at 10 ms is
// 8.6 million rows a channel); a value that is not turns the column into 32-bit floats.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// Leaves what a vector grows by unwritten, for the rows a reader writes itself: the page faults of
// a day's log's columns (150 MB) then come on the threads that copy its pieces in, not on the one
// that grows the columns, which took 55 of its 85 ms.
template <typename T>
struct UnwrittenAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnwrittenAllocator<U>;
  };
  UnwrittenAllocator() = default;
  template <typename U>
  UnwrittenAllocator(const UnwrittenAllocator<U>&) {}
  template <typename U>
  void construct(U* at) {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U* at, Arguments&&... arguments) {
    ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
  }
};

template <typename T>
using ColumnVector = std::vector<T, UnwrittenAllocator<T>>;

// Gives back what a column reserved beyond its rows where that is more than an eighth of them: the
// copy that giving it back takes would cost a day's log about 40 ms and, for the moment, the
// column twice, for the few percent a reading's estimate leaves over.
template <typename T, typename Allocator>
void ShrinkWhereWorthIt(std::vector<T, Allocator>& column) {
  if (column.capacity() - column.size() > column.size() / 8) column.shrink_to_fit();
}

class SampleColumn {
 public:
  std::size_t Size() const { return holdsFloats_ ? floats_.size() : thousandths_.size(); }
  bool HoldsThousandths() const { return !holdsFloats_; }
  double At(std::size_t row) const {
    return HoldsThousandths() ? thousandths_[row] / 1000.0 : static_cast<double>(floats_[row]);
  }
  const ColumnVector<std::int16_t>& Thousandths() const { return thousandths_; }
  const ColumnVector<float>& Floats() const { return floats_; }
  std::size_t Capacity() const { return holdsFloats_ ? floats_.capacity() : thousandths_.capacity(); }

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
  // Room for more's rows after these, left unwritten until CopyIn fills it, which may run on
  // another thread (before the column is read or grown again). A column of thousandths turns to
  // floats first where more holds floats.
  void Grow(const SampleColumn& more);
  // Writes more's values at rows `at` on, which Grow made room for.
  void CopyIn(std::size_t at, const SampleColumn& more);
  void Truncate(std::size_t rows);
  void ShrinkToFit();
  std::size_t Bytes() const {
    return thousandths_.capacity() * sizeof(std::int16_t) + floats_.capacity() * sizeof(float);
  }

 private:
  void TurnToFloats();

  ColumnVector<std::int16_t> thousandths_;
  ColumnVector<float> floats_;
  bool holdsFloats_ = false;
};
