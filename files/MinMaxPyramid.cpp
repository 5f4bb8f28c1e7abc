/*
 * Answers least-and-greatest queries by reading whole blocks in the middle of a run and single
 * samples only at its ends. The constructor builds levels for the form the column holds,
 * thousandths or floats, and queries read that same form again. The pyramid keeps neither the
 * samples nor a reference to them, so each query must be given the unchanged column it was built
 * from.
 */
#include "MinMaxPyramid.h"

#include <algorithm>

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

}  // namespace

template <class T>
void MinMaxPyramid::Levels<T>::Build(const std::vector<T>& values) {
  levels.clear();
  // Below 16 samples there are no levels, and MinMax scans the samples themselves.
  if (values.size() < kBase) return;
  std::vector<std::pair<T, T>> level((values.size() + kBase - 1) / kBase);
  for (std::size_t block = 0; block < level.size(); ++block) {
    const auto begin = values.begin() + static_cast<std::ptrdiff_t>(block * kBase);
    const auto end =
        values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), (block + 1) * kBase));
    const auto [low, high] = std::minmax_element(begin, end);
    level[block] = {*low, *high};
  }
  levels.push_back(std::move(level));
  // Levels are added until one has fewer than four blocks: 1000 samples give 63, 16, 4 and 1. The
  // division rounds up, so the last block of a level may cover less than a full one.
  while (levels.back().size() >= kFan) {
    const auto& below = levels.back();
    std::vector<std::pair<T, T>> above((below.size() + kFan - 1) / kFan);
    for (std::size_t block = 0; block < above.size(); ++block) {
      above[block] = below[block * kFan];
      for (std::size_t k = block * kFan + 1; k < std::min(below.size(), (block + 1) * kFan); ++k)
        Widen(above[block], below[k]);
    }
    levels.push_back(std::move(above));
  }
}

template <class T>
std::pair<T, T> MinMaxPyramid::Levels<T>::MinMax(const std::vector<T>& samples, std::size_t first,
                                                 std::size_t last) const {
  // Reads samples[first] at once, so the run must not be empty and must lie within the samples;
  // the public MinMax sees to both.
  std::pair<T, T> range{samples[first], samples[first]};
  const auto scanSamples = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) Widen(range, samples[k]);
  };
  // The samples up to the first whole block and after the last, then at each level the blocks up
  // to the first whole block of the level above and after its last; what is left, at the top.
  std::size_t low = (first + kBase - 1) / kBase, high = last / kBase;
  if (levels.empty() || low >= high) {
    scanSamples(first, last);
    return range;
  }
  scanSamples(first, low * kBase);
  scanSamples(high * kBase, last);
  for (std::size_t level = 0;; ++level) {
    const auto& blocks = levels[level];
    // The same rounding one level up: blocks [1, 62) become [1, 15), with blocks 1 to 3 and 60 to
    // 61 taken here. When no whole block is left above, the rest is merged at this level, which
    // ends the loop.
    const std::size_t upLow = (low + kFan - 1) / kFan, upHigh = high / kFan;
    if (level + 1 == levels.size() || upLow >= upHigh) {
      for (std::size_t k = low; k < high; ++k) Widen(range, blocks[k]);
      return range;
    }
    for (std::size_t k = low; k < upLow * kFan; ++k) Widen(range, blocks[k]);
    for (std::size_t k = upHigh * kFan; k < high; ++k) Widen(range, blocks[k]);
    low = upLow;
    high = upHigh;
  }
}

MinMaxPyramid::MinMaxPyramid(const SampleColumn& column) : holdsThousandths_(column.HoldsThousandths()) {
  if (holdsThousandths_)
    thousandths_.Build(column.Thousandths());
  else
    floats_.Build(column.Floats());
}

std::pair<double, double> MinMaxPyramid::MinMax(const SampleColumn& column, std::size_t first,
                                                std::size_t last) const {
  last = std::min(last, column.Size());
  if (first >= last) return {0, 0};
  if (holdsThousandths_) {
    const auto [low, high] = thousandths_.MinMax(column.Thousandths(), first, last);
    // Whole thousandths become the column's unit only here, so the comparisons stay in integers:
    // -1234 gives -1.234.
    return {low / 1000.0, high / 1000.0};
  }
  const auto [low, high] = floats_.MinMax(column.Floats(), first, last);
  return {low, high};
}

std::size_t MinMaxPyramid::Bytes() const {
  std::size_t bytes = 0;
  // One of the two sets of levels is empty and adds nothing.
  for (const auto& level : thousandths_.levels) bytes += level.size() * sizeof(level[0]);
  for (const auto& level : floats_.levels) bytes += level.size() * sizeof(level[0]);
  return bytes;
}
