// Each pixel column of a curve shows the least and greatest of its samples: the pyramid's answer
// for a run equals the samples' own, for runs of every length and place, in both kinds of column.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "MinMaxPyramid.h"
#include "TimeColumn.h"

namespace {

TEST(MinMaxPyramid, EveryRunGivesTheLeastAndGreatestOfItsSamples) {
  for (const bool floats : {false, true}) {
    SampleColumn column;
    std::mt19937 random(11);
    const std::size_t size = 70000;  // levels up to blocks of 16 * 4^3 samples and a partial tail
    for (std::size_t k = 0; k < size; ++k) {
      const auto thousandths = static_cast<std::int64_t>(random() % 9000) - 4500;
      if (floats && k == 3)
        column.AppendFloat(0.0001f);  // turns the column into floats
      else
        column.AppendThousandths(k == 40000 ? 30000 : thousandths);  // one spike
    }
    ASSERT_EQ(column.HoldsThousandths(), !floats);
    const MinMaxPyramid pyramid(column);
    std::vector<std::pair<std::size_t, std::size_t>> runs{
        {0, size}, {0, 1}, {size - 1, size}, {39990, 40001}, {15, 17}, {16, 32}, {1023, 4097}};
    // Ending just before the spike and starting just after it, beside blocks that hold it.
    runs.insert(runs.end(), {{20000, 40000}, {40001, 60000}, {16384, 40000}, {40001, 65536}});
    for (int k = 0; k < 3000; ++k) {
      const std::size_t a = random() % size, length = 1 + random() % (k < 1500 ? 100 : size);
      runs.emplace_back(a, std::min(size, a + length));
    }
    for (const auto& [first, last] : runs) {
      double low = column.At(first), high = low;
      for (std::size_t k = first; k < last; ++k) {
        low = std::min(low, column.At(k));
        high = std::max(high, column.At(k));
      }
      ASSERT_EQ(pyramid.MinMax(column, first, last), std::make_pair(low, high)) << first << ".." << last;
    }
    // About a sixth of the samples again.
    const std::size_t sampleBytes = floats ? size * 4 : size * 2;
    EXPECT_LT(pyramid.Bytes(), sampleBytes / 2);
  }
}

TEST(TimeColumn, KeepsEveryTimeAndFindsTheNearestRow) {
  TimeColumn times;
  std::vector<std::int64_t> written;
  std::int64_t t = 5;
  for (int k = 0; k < 5000; ++k) {
    written.push_back(t);
    times.Append(t);
    t += k == 2000 ? 3600000 : k % 7 == 0 ? 0 : 10;  // a long stretch away, and rows at the same time
  }
  for (std::size_t k = 0; k < written.size(); ++k) ASSERT_EQ(times.At(k), written[k]) << k;
  EXPECT_EQ(times.TypicalStep(), 10);
  EXPECT_EQ(times.RowsAfterStepsOver(15), std::vector<std::size_t>{2001});
  EXPECT_EQ(times.Nearest(-100), 0u);
  EXPECT_EQ(times.Nearest(written[2000] + 1000000), 2000u);
  EXPECT_EQ(times.Nearest(written[2001] - 1000000), 2001u);
  EXPECT_EQ(times.Nearest(written[4321] + 4), 4321u);
  EXPECT_EQ(times.Nearest(written[4321] + 6), 4322u);
  EXPECT_EQ(times.Nearest(1LL << 50), 4999u);
  // The first of rows that share a time, also where they straddle a kept mark (row 4096).
  EXPECT_EQ(times.FirstAtOrAfter(written[8]), 7u);
  EXPECT_EQ(times.FirstAtOrAfter(written[4096]), 4095u);
  EXPECT_EQ(times.FirstAtOrAfter(written[4096] + 1), 4097u);
  EXPECT_EQ(times.FirstAtOrAfter(1LL << 50), 5000u);

  // A log every minute steps past 16 bits at every row: its interval and its gaps are still found.
  TimeColumn minutes;
  for (std::int64_t k = 0; k < 50; ++k) minutes.Append(k < 20 ? k * 60000 : k * 60000 + 600000);
  EXPECT_EQ(minutes.TypicalStep(), 60000);
  EXPECT_EQ(minutes.RowsAfterStepsOver(90000), std::vector<std::size_t>{20});
  EXPECT_EQ(minutes.At(49), 49 * 60000 + 600000);
}

}  // namespace
