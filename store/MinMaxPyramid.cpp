#include "MinMaxPyramid.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace {

template <class T>
void Widen(std::pair<T, T>& range, T value) {
  range.first = std::min(range.first, value);
  range.second = std::max(range.second, value);
}

template <class T>
void Widen(std::pair<T, T>& range, const std::pair<T, T>& other) {
  range.first = std::min(range.first, other.first);
  range.second = std::max(range.second, other.second);
}

template <class T>
bool Within(const std::pair<T, T>& inner, const std::pair<T, T>& outer) {
  return outer.first <= inner.first && inner.second <= outer.second;
}

}  // namespace

template <class T>
void MinMaxPyramid::Levels<T>::Extend(const ColumnVector<T>& values, std::size_t from) {
  if (values.size() < kBase) {
    levels.clear();
    return;
  }
  // The first block of each level that the rows from `from` on fall in; a level met for the first
  // time is worked out whole.
  std::size_t changed = levels.empty() ? 0 : from / kBase;
  if (levels.empty()) levels.emplace_back();
  auto& level = levels[0];
  level.resize((values.size() + kBase - 1) / kBase);
  for (std::size_t block = changed; block < level.size(); ++block) {
    const auto begin = values.begin() + static_cast<std::ptrdiff_t>(block * kBase);
    const auto end =
        values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), (block + 1) * kBase));
    if constexpr (std::is_integral_v<T>) {
      // Without minmax_element's branches, which noisy counts mispredict: a day's log's noisiest
      // channel took 16 ms instead of 3.
      std::pair<T, T> range{*begin, *begin};
      for (auto at = begin + 1; at != end; ++at) Widen(range, *at);
      level[block] = range;
    } else {
      const auto [low, high] = std::minmax_element(begin, end);
      level[block] = {*low, *high};
    }
  }
  for (std::size_t up = 1; levels[up - 1].size() >= kFan; ++up) {
    if (up == levels.size()) {
      levels.emplace_back();
      changed = 0;
    } else {
      changed /= kFan;
    }
    const auto& below = levels[up - 1];
    auto& above = levels[up];
    above.resize((below.size() + kFan - 1) / kFan);
    for (std::size_t block = changed; block < above.size(); ++block) {
      above[block] = below[block * kFan];
      for (std::size_t k = block * kFan + 1; k < std::min(below.size(), (block + 1) * kFan); ++k)
        Widen(above[block], below[k]);
    }
  }
}

template <class T>
std::pair<T, T> MinMaxPyramid::Levels<T>::MinMax(const ColumnVector<T>& samples, std::size_t first,
                                                 std::size_t last) const {
  // The run is the whole blocks of the highest level it holds, with at each end blocks of each
  // level below and samples. Those ends are taken from the top down, and an end whose enclosing
  // block lies inside what was found so far is left out with all finer ends inside it. Over a long
  // run every level's ends lie in other pages of memory: left out, the lookups of a pan step over
  // a day's log at 1920 columns take a quarter of the time they took, which was mostly waiting for
  // memory (perf, kept_file_bench).
  if (levels.empty() || (first + kBase - 1) / kBase >= last / kBase) {
    std::pair<T, T> range{samples[first], samples[first]};
    for (std::size_t k = first + 1; k < last; ++k) Widen(range, samples[k]);
    return range;
  }
  // Each level's whole blocks, from level 0 up to the highest level that holds one.
  struct Whole {
    std::size_t low, high;
  };
  std::array<Whole, 32> whole;  // more levels than 64-bit sizes reach
  std::size_t top = 0;
  whole[0] = {(first + kBase - 1) / kBase, last / kBase};
  while (top + 1 < levels.size()) {
    const Whole up{(whole[top].low + kFan - 1) / kFan, whole[top].high / kFan};
    if (up.low >= up.high) break;
    whole[++top] = up;
  }
  std::pair<T, T> range = levels[top][whole[top].low];
  for (std::size_t k = whole[top].low + 1; k < whole[top].high; ++k) Widen(range, levels[top][k]);
  bool headDone = false, tailDone = false;
  for (std::size_t level = top; level-- > 0;) {
    const auto& blocks = levels[level];
    const auto& enclosing = levels[level + 1];
    const Whole& here = whole[level];
    const Whole& up = whole[level + 1];
    if (!headDone && here.low < up.low * kFan) {
      if (Within(enclosing[up.low - 1], range))
        headDone = true;
      else
        for (std::size_t k = here.low; k < up.low * kFan; ++k) Widen(range, blocks[k]);
    }
    if (!tailDone && up.high * kFan < here.high) {
      if (Within(enclosing[up.high], range))
        tailDone = true;
      else
        for (std::size_t k = up.high * kFan; k < here.high; ++k) Widen(range, blocks[k]);
    }
  }
  if (!headDone && first < whole[0].low * kBase && !Within(levels[0][whole[0].low - 1], range))
    for (std::size_t k = first; k < whole[0].low * kBase; ++k) Widen(range, samples[k]);
  if (!tailDone && whole[0].high * kBase < last && !Within(levels[0][whole[0].high], range))
    for (std::size_t k = whole[0].high * kBase; k < last; ++k) Widen(range, samples[k]);
  return range;
}

MinMaxPyramid::MinMaxPyramid(const SampleColumn& column) {
  Grow(column);
}

void MinMaxPyramid::Grow(const SampleColumn& column) {
  if (column.HoldsThousandths() != holdsThousandths_) {
    thousandths_.levels.clear();
    floats_.levels.clear();
    holdsThousandths_ = column.HoldsThousandths();
    rows_ = 0;
  }
  if (holdsThousandths_)
    thousandths_.Extend(column.Thousandths(), rows_);
  else
    floats_.Extend(column.Floats(), rows_);
  rows_ = column.Size();
}

std::pair<double, double> MinMaxPyramid::MinMax(const SampleColumn& column, std::size_t first,
                                                std::size_t last) const {
  last = std::min(last, column.Size());
  if (first >= last) return {0, 0};
  if (holdsThousandths_) {
    const auto [low, high] = thousandths_.MinMax(column.Thousandths(), first, last);
    return {low / 1000.0, high / 1000.0};
  }
  const auto [low, high] = floats_.MinMax(column.Floats(), first, last);
  return {low, high};
}

std::size_t MinMaxPyramid::Bytes() const {
  std::size_t bytes = 0;
  for (const auto& level : thousandths_.levels) bytes += level.size() * sizeof(level[0]);
  for (const auto& level : floats_.levels) bytes += level.size() * sizeof(level[0]);
  return bytes;
}
