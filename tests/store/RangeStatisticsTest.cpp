// The statistics of a run of rows are those of its samples: the sums exactly the plain loop's over
// columns of thousandths, mean, RMS and σ as a careful two-pass loop gives them, in columns grown
// row by row and finished at once, at block ends, over gaps, and in a column that turned to floats.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "RangeStatistics.h"
#include "SampleStore.h"

namespace {

struct Plain {
  std::int64_t sum = 0, squares = 0;
  double minimum = 0, maximum = 0, mean = 0, rms = 0, deviation = 0;
};

Plain PlainLoop(const SampleColumn& column, std::size_t first, std::size_t last) {
  Plain plain;
  long double sum = 0, squares = 0;
  plain.minimum = plain.maximum = column.At(first);
  for (std::size_t k = first; k < last; ++k) {
    const long double value = column.At(k);
    sum += value;
    squares += value * value;
    plain.minimum = std::min(plain.minimum, column.At(k));
    plain.maximum = std::max(plain.maximum, column.At(k));
    if (column.HoldsThousandths()) {
      plain.sum += column.Thousandths()[k];
      plain.squares += std::int64_t{column.Thousandths()[k]} * column.Thousandths()[k];
    }
  }
  const long double n = static_cast<long double>(last - first), mean = sum / n;
  long double spread = 0;
  for (std::size_t k = first; k < last; ++k) spread += (column.At(k) - mean) * (column.At(k) - mean);
  plain.mean = static_cast<double>(mean);
  plain.rms = static_cast<double>(std::sqrt(squares / n));
  plain.deviation = static_cast<double>(std::sqrt(spread / n));
  return plain;
}

void ExpectNear(double got, double want, double scale, const char* what, std::size_t first,
                std::size_t last) {
  EXPECT_NEAR(got, want, 1e-12 * scale) << what << " of " << first << ".." << last;
}

// Three channels: noisy counts, an offset with a little noise (σ a thousandth of the mean), and
// one that turns to floats partway (a value with four decimals) of 1000 V plus a few of a float's
// steps, where E[x²] − E[x]² in doubles would lose σ entirely.
TEST(RangeStatistics, EveryRunIsItsSamplesPlainLoop) {
  constexpr std::size_t kRows = 5000;
  std::mt19937 random(3);
  SampleStore grown(3), bulk(3);
  std::vector<std::size_t> restarts{1700, 3333};
  for (std::size_t row = 0; row < kRows; ++row) {
    const std::int64_t ticks = static_cast<std::int64_t>(row) * 10 + (row >= 1700 ? 5000 : 0);
    const std::array<std::int32_t, 3> thousandths{static_cast<std::int32_t>(random() % 8191) - 4095,
                                                  3000 + static_cast<std::int32_t>(random() % 7),
                                                  static_cast<std::int32_t>(random() % 100)};
    grown.AppendRow(ticks, thousandths);
    bulk.MutableTimes().Append(ticks);
    for (std::size_t k = 0; k < 2; ++k) bulk.MutableValues(k).AppendThousandths(thousandths[k]);
    if (row < 2500) {
      bulk.MutableValues(2).AppendThousandths(thousandths[2]);
    } else {
      const float value = 1000.0f + static_cast<float>(random() % 5) * 6.103515625e-5f;
      bulk.MutableValues(2).AppendFloat(row == 2500 ? 0.0001f : value);
    }
  }
  for (const std::size_t row : restarts) bulk.AddRestart(row);
  bulk.Finish();
  ASSERT_FALSE(bulk.Values(2).HoldsThousandths());

  const std::size_t block = ColumnSums::kBlock;
  std::vector<std::pair<std::size_t, std::size_t>> runs{{0, kRows},
                                                        {0, 1},
                                                        {kRows - 1, kRows},
                                                        {block, 2 * block},
                                                        {block - 1, block + 1},
                                                        {0, block},
                                                        {1699, 1701},
                                                        {1700, 1701},
                                                        {1600, 3400},
                                                        {2501, 4000},
                                                        {3 * block + 5, 3 * block + 9}};
  for (int k = 0; k < 400; ++k) {
    const std::size_t a = random() % kRows, length = 1 + random() % (k < 200 ? 200 : kRows);
    runs.emplace_back(a, std::min(kRows, a + length));
  }
  for (const SampleStore* store : {&grown, &bulk}) {
    for (std::size_t column = 0; column < 3; ++column) {
      const SampleColumn& values = store->Values(column);
      for (const auto& [first, last] : runs) {
        const Plain plain = PlainLoop(values, first, last);
        const RangeStatistics got = StatisticsOf(*store, column, first, last);
        ASSERT_EQ(got.samples, last - first);
        EXPECT_EQ(got.minimum, plain.minimum);
        EXPECT_EQ(got.maximum, plain.maximum);
        if (values.HoldsThousandths()) {
          const RunSums sums = store->Sums(column).Sums(values, first, last);
          ASSERT_EQ(sums.sum, plain.sum) << first << ".." << last;
          ASSERT_EQ(sums.sumOfSquares, plain.squares) << first << ".." << last;
        }
        const double scale = std::max(std::abs(plain.maximum), std::abs(plain.minimum));
        ExpectNear(got.mean, plain.mean, scale, "mean", first, last);
        ExpectNear(got.rms, plain.rms, scale, "RMS", first, last);
        // σ to a millionth of itself: 1000 V's floats vary by a few ten-thousandths.
        EXPECT_NEAR(got.deviation, plain.deviation, 1e-6 * plain.deviation + 1e-12 * scale)
            << "σ of " << column << ": " << first << ".." << last;
        if (store == &bulk) {
          const auto inside = [&](std::size_t gap) { return first < gap && gap < last ? 1u : 0u; };
          EXPECT_EQ(got.gaps, inside(1700) + inside(3333)) << first << ".." << last;
        }
      }
    }
  }
  // Past the rows and empty.
  EXPECT_EQ(StatisticsOf(bulk, 0, kRows - 2, kRows + 100).samples, 2u);
  EXPECT_EQ(StatisticsOf(bulk, 0, 7, 7).samples, 0u);
}

// Converted into a unit, the figures are those of the converted samples, for a negative factor too.
TEST(RangeStatistics, ConvertedAreTheConvertedSamples) {
  SampleStore store(1);
  std::mt19937 random(8);
  for (int row = 0; row < 500; ++row) {
    const std::array<std::int32_t, 1> value{static_cast<std::int32_t>(random() % 4096)};
    store.AppendRow(row * 10, value);
  }
  for (const auto& [factor, offset] : {std::pair{25.0, -40.0}, std::pair{-2.0, 3.0}, std::pair{0.5, 0.0}}) {
    long double sum = 0, squares = 0;
    double least = 1e300, greatest = -1e300;
    for (std::size_t row = 100; row < 400; ++row) {
      const long double value = factor * store.Values(0).At(row) + offset;
      sum += value;
      squares += value * value;
      least = std::min(least, static_cast<double>(value));
      greatest = std::max(greatest, static_cast<double>(value));
    }
    const long double mean = sum / 300;
    const RangeStatistics got = Converted(StatisticsOf(store, 0, 100, 400), factor, offset);
    EXPECT_NEAR(got.minimum, least, 1e-9) << factor;
    EXPECT_NEAR(got.maximum, greatest, 1e-9) << factor;
    EXPECT_NEAR(got.mean, static_cast<double>(mean), 1e-9) << factor;
    EXPECT_NEAR(got.rms, static_cast<double>(std::sqrt(squares / 300)), 1e-9) << factor;
    EXPECT_NEAR(got.deviation, static_cast<double>(std::sqrt(squares / 300 - mean * mean)), 1e-6) << factor;
    EXPECT_EQ(got.samples, 300u);
  }
}

// Row by row, the sums are after every row those taken at once over the rows so far, across block
// ends and where the column turns to floats.
TEST(RangeStatistics, SumsGrownRowByRowAreTakenAtOnce) {
  for (const std::size_t floatsAt : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{150}}) {
    SampleColumn column;
    ColumnSums grown;
    for (std::size_t row = 0; row < 300; ++row) {
      if (row == floatsAt && floatsAt > 0)
        column.AppendThousandths(40000);  // beyond 16 bits: floats from here
      else
        column.AppendThousandths(static_cast<std::int64_t>(row * 37 % 4096));
      grown.Grow(column);
      ColumnSums atOnce;
      atOnce.Grow(column);
      ASSERT_EQ(grown, atOnce) << floatsAt << ", row " << row;
    }
  }
}

}  // namespace
