#include "PeriodOf.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "SampleStore.h"

namespace {

constexpr std::size_t kTimed = 16;         // periods timed at each end of a long run
constexpr std::size_t kScan = 64;          // samples looked at one by one rather than by the pyramid
constexpr double kHysteresis = 0.2;        // of the peak-to-peak, each side of the middle
constexpr double kSteadiness = 0.1;        // how far a period may be from the periods' mean
constexpr std::size_t kFewestSamples = 8;  // in a period

struct Crossing {
  double seconds;
  std::size_t row;  // the first at or above the middle
};

class CrossingSearch {
 public:
  CrossingSearch(const SampleStore& store, std::size_t column, double low, double high)
      : store_(store),
        column_(column),
        values_(store.Values(column)),
        low_(low),
        middle_((low + high) / 2),
        high_(high) {}

  // The rising crossings in rows [from, last), up to `most` of them (the first ones).
  std::vector<Crossing> Rising(std::size_t from, std::size_t last, std::size_t most) const {
    std::vector<Crossing> crossings;
    std::size_t at = from;
    while (crossings.size() < most) {
      at = FirstBeyond(at, last, false);  // armed at or below low
      if (at == last) break;
      at = FirstBeyond(at, last, true);  // then at or above high
      if (at == last) break;
      crossings.push_back(Timed(at));
    }
    return crossings;
  }

 private:
  bool Beyond(double value, bool up) const { return up ? value >= high_ : value <= low_; }

  // The first row in [from, last) at or above high (up) or at or below low, else last: stretches
  // whose least and greatest value lie short of the level are passed by the pyramid, growing while
  // they are, halving where they are not.
  std::size_t FirstBeyond(std::size_t from, std::size_t last, bool up) const {
    std::size_t length = kScan;
    while (from < last) {
      const std::size_t end = std::min(last, from + length);
      const auto [least, greatest] = store_.MinMax(column_, from, end);
      if (!Beyond(up ? greatest : least, up)) {
        from = end;
        length *= 2;
      } else if (end - from > kScan) {
        length = (end - from) / 2;
      } else {
        for (std::size_t row = from; row < end; ++row)
          if (Beyond(values_.At(row), up)) return row;
        from = end;  // cannot happen: the stretch reaches the level
      }
    }
    return last;
  }

  // Where the samples before `row`, the first at or above high, last passed the middle.
  Crossing Timed(std::size_t row) const {
    std::size_t below = row;
    while (below > 0 && values_.At(below - 1) >= middle_) --below;
    const std::size_t above = below;
    if (above == 0) return {store_.Times().SecondsAt(0), 0};
    const double a = values_.At(above - 1), b = values_.At(above);
    const double ta = store_.Times().SecondsAt(above - 1), tb = store_.Times().SecondsAt(above);
    return {ta + (middle_ - a) / (b - a) * (tb - ta), above};
  }

  const SampleStore& store_;
  std::size_t column_;
  const SampleColumn& values_;
  double low_, middle_, high_;
};

bool GapBetween(const std::vector<std::size_t>& gaps, std::size_t a, std::size_t b) {
  const auto next = std::upper_bound(gaps.begin(), gaps.end(), a);
  return next != gaps.end() && *next <= b;
}

// The mean of the full periods between successive crossings, none across a gap, when they are
// steady; else none.
std::optional<Period> SteadyPeriods(const std::vector<Crossing>& crossings,
                                    const std::vector<std::size_t>& gaps) {
  std::vector<double> periods;
  for (std::size_t k = 1; k < crossings.size(); ++k) {
    if (GapBetween(gaps, crossings[k - 1].row, crossings[k].row)) continue;
    if (crossings[k].row - crossings[k - 1].row < kFewestSamples) return std::nullopt;
    periods.push_back(crossings[k].seconds - crossings[k - 1].seconds);
  }
  if (periods.size() < 2) return std::nullopt;
  double total = 0;
  for (const double period : periods) total += period;
  const double mean = total / static_cast<double>(periods.size());
  for (const double period : periods)
    if (std::abs(period - mean) > kSteadiness * mean) return std::nullopt;
  return Period{mean, periods.size()};
}

}  // namespace

std::optional<Period> PeriodOf(const SampleStore& store, std::size_t column, std::size_t first,
                               std::size_t last) {
  last = std::min(last, store.Rows());
  if (store.Times().Size() < last || first + 2 * kFewestSamples > last) return std::nullopt;
  const auto [least, greatest] = store.MinMax(column, first, last);
  // Below three thousandths, the converter's last step and not a signal.
  const double peakToPeak = greatest - least;
  if (!(peakToPeak >= (store.Values(column).HoldsThousandths() ? 0.003 : 0.0)) || peakToPeak == 0)
    return std::nullopt;
  const double middle = (least + greatest) / 2;
  const CrossingSearch search(store, column, middle - kHysteresis * peakToPeak,
                              middle + kHysteresis * peakToPeak);
  const auto& gaps = store.GapsBefore();

  const std::vector<Crossing> head = search.Rising(first, last, kTimed + 1);
  if (head.size() <= kTimed) return SteadyPeriods(head, gaps);

  // A long run: the last periods as well, from as far before the end as the first ones took (and a
  // quarter more), which may take in some of the first ones in a run not much longer.
  const std::optional<Period> headPeriod = SteadyPeriods(head, gaps);
  const std::size_t span = head.back().row - head.front().row;
  const std::size_t tailFrom = std::max(head.front().row, last - std::min(last, span + span / 4));
  std::vector<Crossing> tail = search.Rising(tailFrom, last, static_cast<std::size_t>(-1));
  if (tail.size() > kTimed + 1)
    tail.erase(tail.begin(), tail.end() - static_cast<std::ptrdiff_t>(kTimed + 1));
  const std::optional<Period> tailPeriod = SteadyPeriods(tail, gaps);
  if (!headPeriod || !tailPeriod) return std::nullopt;
  if (std::abs(headPeriod->seconds - tailPeriod->seconds) > 0.01 * headPeriod->seconds) return std::nullopt;
  const double between = tail.back().seconds - head.front().seconds;
  const double estimate = (headPeriod->seconds + tailPeriod->seconds) / 2;
  const double count = std::round(between / estimate);
  if (count < 1 || std::abs(between / estimate - count) > 0.1) return std::nullopt;
  return Period{between / count, static_cast<std::size_t>(count)};
}
