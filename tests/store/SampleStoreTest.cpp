// Each pixel column of a curve shows the least and greatest of its samples: the pyramid's answer
// for a run equals the samples' own, for runs of every length and place, in both kinds of column;
// grown row by row, as a recording grows it, it is the pyramid built at once over the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>

#include "MinMaxPyramid.h"
#include "SampleStore.h"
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

// Row by row, the pyramid is after every row the one built at once over the rows so far: at the
// ends of its blocks (16 samples, then 4 blocks a level), where a level is first made, and where the
// column turns to floats (a value that is no whole thousandth, or beyond 16 bits).
TEST(MinMaxPyramid, GrownRowByRowIsBuiltAtOnceAfterEveryRow) {
  const struct {
    const char* what;
    std::size_t rows;
    std::optional<std::size_t> floatsAt;
    bool beyond16Bits;  // the float is a count too large for 16 bits, not a fraction
  } cases[] = {
      {"within a block", 15, {}, false},
      {"a level's first blocks", 70, {}, false},
      {"three levels and a partial top", 1100, {}, false},
      {"five levels", 16 * 4 * 4 * 4 * 4 + 17, {}, false},
      {"floats from the fourth row", 300, 3, false},
      {"floats at a block's start", 300, 64, false},
      {"floats within a level's last block", 1100, 1030, true},
      {"floats in the last row", 257, 256, true},
  };
  for (const auto& c : cases) {
    std::mt19937 random(5);
    SampleColumn column;
    MinMaxPyramid grown;
    for (std::size_t row = 0; row < c.rows; ++row) {
      const auto thousandths = static_cast<std::int64_t>(random() % 9000) - 4500;
      if (c.floatsAt && row == *c.floatsAt)
        c.beyond16Bits ? column.AppendThousandths(40000) : column.AppendFloat(0.0005f);
      else
        column.AppendThousandths(thousandths);
      grown.Grow(column);
      ASSERT_EQ(grown, MinMaxPyramid(column)) << c.what << ", row " << row;
    }
    EXPECT_EQ(column.HoldsThousandths(), !c.floatsAt) << c.what;
    EXPECT_EQ(grown.Rows(), c.rows) << c.what;
  }
}

// A store grown row by row holds what a reader's bulk columns finished at once hold: the values,
// the times, the pyramids (a channel turned to floats by a count beyond 16 bits among them). Cleared,
// it starts again in thousandths.
TEST(SampleStore, RowsAppendedAreTheBulkColumnsFinished) {
  constexpr std::size_t kRows = 2000;
  SampleStore grown(3), bulk(3);
  for (std::size_t row = 0; row < kRows; ++row) {
    const auto r = static_cast<std::int32_t>(row);
    const std::array<std::int32_t, 3> values{r % 4096, 4095 - r % 97, row == 1500 ? 40000 : r % 13};
    const std::int64_t ticks = static_cast<std::int64_t>(row) * 20 + (row > 1000 ? 70000 : 0);
    grown.AppendRow(ticks, values);
    bulk.MutableTimes().Append(ticks);
    for (std::size_t k = 0; k < 3; ++k) bulk.MutableValues(k).AppendThousandths(values[k]);
  }
  bulk.Finish(2);
  ASSERT_EQ(grown.Rows(), kRows);
  EXPECT_FALSE(grown.Values(2).HoldsThousandths());
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(grown.Pyramid(k), bulk.Pyramid(k)) << k;
    for (std::size_t row = 0; row < kRows; ++row) ASSERT_EQ(grown.Values(k).At(row), bulk.Values(k).At(row));
  }
  for (std::size_t row = 0; row < kRows; ++row) ASSERT_EQ(grown.Times().At(row), bulk.Times().At(row));
  EXPECT_EQ(grown.MinMax(2, 1400, 1600), std::make_pair(0.0, 40.0));
  EXPECT_EQ(bulk.GapsBefore(), std::vector<std::size_t>{1001});

  grown.Clear();
  EXPECT_EQ(grown.Rows(), 0u);
  EXPECT_TRUE(grown.Times().Empty());
  const std::array<std::int32_t, 3> row{1, 2, 3};
  grown.AppendRow(0, row);
  EXPECT_TRUE(grown.Values(2).HoldsThousandths());
  EXPECT_EQ(grown.MinMax(1, 0, 1), std::make_pair(0.002, 0.002));
}

TEST(SampleStore, ClearedAndFilledAgainSumsOnlyTheNewRows) {
  // A recording started again clears its store: the sums of the rows before must go with them.
  SampleStore again(1), fresh(1);
  for (std::int64_t row = 0; row < 300; ++row) again.AppendRow(row, std::array<std::int32_t, 1>{1000});
  again.Clear();
  for (std::int64_t row = 0; row < 200; ++row) {
    const std::array<std::int32_t, 1> value{static_cast<std::int32_t>(row)};
    again.AppendRow(row, value);
    fresh.AppendRow(row, value);
  }
  EXPECT_EQ(again.Sums(0), fresh.Sums(0));
  EXPECT_EQ(again.Sums(0).Sums(again.Values(0), 0, 200).sum, 199 * 200 / 2);
}

TEST(SampleStore, FirstAtOrAfterARowsOwnPlaceIsThatRow) {
  // x * ticks per second rounds above the whole ticks for many a place (2.007 s * 1000, 0.000123 s
  // * 10^6): the row standing there must still be the first at or after it.
  for (const std::int64_t ticksPerSecond : {std::int64_t{1000}, std::int64_t{1000000}}) {
    SampleStore store(1, ticksPerSecond);
    const std::array<std::int32_t, 1> value{0};
    for (std::int64_t ticks = 500; ticks < 4000; ++ticks) store.AppendRow(ticks, value);
    for (std::size_t row = 0; row < store.Rows(); ++row) {
      const double x = store.XOf(row);
      ASSERT_EQ(store.FirstAtOrAfter(x), row) << ticksPerSecond << " " << x;
      ASSERT_EQ(store.FirstAtOrAfter(std::nextafter(x, 1e9)), row + 1) << ticksPerSecond << " " << x;
    }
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
