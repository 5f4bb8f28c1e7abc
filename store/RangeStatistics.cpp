#include "RangeStatistics.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "SampleStore.h"

namespace {

__extension__ typedef __int128 Int128;

// n·Σx² − (Σx)², exactly: a day's sums overflow 64 bits in that product.
double IntegerSpread(const RunSums& sums) {
  const Int128 spread =
      static_cast<Int128>(sums.count) * sums.sumOfSquares - static_cast<Int128>(sums.sum) * sums.sum;
  return static_cast<double>(spread);
}

// Σx² − (Σx)²/n from sums of about 32 digits, the square and the quotient kept as exact as the
// fused multiply-add lets them be, so that what the difference cancels leaves the digits that count.
double FloatSpreadPerSample(const RunSums& sums) {
  const double n = static_cast<double>(sums.count);
  const double high = sums.floatSum.high, low = sums.floatSum.low;
  const double square = high * high;
  const double squareRest = std::fma(high, high, -square) + 2 * high * low;
  const double quotient = square / n;
  const double quotientRest = (std::fma(-quotient, n, square) + squareRest) / n;
  DoubleDouble spread = sums.floatSumOfSquares;
  spread.Add(-quotient);
  spread.low -= quotientRest;
  return std::max(0.0, spread.Value()) / n;
}

}  // namespace

RangeStatistics StatisticsOf(const SampleStore& store, std::size_t column, std::size_t first,
                             std::size_t last) {
  RangeStatistics statistics;
  last = std::min(last, store.Rows());
  if (first >= last) return statistics;
  const RunSums sums = store.Sums(column).Sums(store.Values(column), first, last);
  statistics.samples = sums.count;
  std::tie(statistics.minimum, statistics.maximum) = store.MinMax(column, first, last);
  const double n = static_cast<double>(sums.count);
  if (sums.inThousandths) {
    statistics.mean = static_cast<double>(sums.sum) / n / 1000.0;
    statistics.rms = std::sqrt(static_cast<double>(sums.sumOfSquares) / n) / 1000.0;
    statistics.deviation = std::sqrt(IntegerSpread(sums)) / n / 1000.0;
  } else {
    statistics.mean = sums.floatSum.Value() / n;
    statistics.rms = std::sqrt(std::max(0.0, sums.floatSumOfSquares.Value()) / n);
    statistics.deviation = std::sqrt(FloatSpreadPerSample(sums));
  }
  // A gap before row r lies inside the run when first < r < last.
  const auto& gaps = store.GapsBefore();
  statistics.gaps = static_cast<std::size_t>(std::lower_bound(gaps.begin(), gaps.end(), last) -
                                             std::upper_bound(gaps.begin(), gaps.end(), first));
  return statistics;
}

RangeStatistics Converted(const RangeStatistics& volts, double factor, double offset) {
  RangeStatistics unit = volts;
  if (volts.samples == 0) return unit;
  unit.minimum = factor * (factor < 0 ? volts.maximum : volts.minimum) + offset;
  unit.maximum = factor * (factor < 0 ? volts.minimum : volts.maximum) + offset;
  unit.mean = factor * volts.mean + offset;
  unit.deviation = std::abs(factor) * volts.deviation;
  unit.rms = std::hypot(unit.mean, unit.deviation);
  return unit;
}
