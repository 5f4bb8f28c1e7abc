// The file page's Y ranges: round steps that hold the values, a second unit's range in as many
// steps as the first's, so that the grid lines read on both axes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FileAxes.h"

namespace {

// Whether a range holds [low, high] on whole multiples of its step.
void ExpectHolds(const AxisRange& range, double low, double high) {
  EXPECT_LE(range.Min, low);
  EXPECT_GE(range.Max, high);
  EXPECT_NEAR(range.Min / range.Step, std::nearbyint(range.Min / range.Step), 1e-9);
  EXPECT_NEAR((range.Max - range.Min) / range.Step, range.Steps(), 1e-9);
}

TEST(FileAxes, RangesHoldTheirValuesOnRoundStepsAndAsManyStepsAsAsked) {
  struct Case {
    double low, high;
    int steps;  // 0: RoundRange
    AxisRange expected;
  };
  const Case cases[] = {
      {1.5, 2.45, 0, {1.4, 2.6, 0.2}},
      {0, 4.095, 0, {0, 5, 1}},
      {20, 250, 6, {0, 300, 50}},
      // 0.1 holds the span's 0.2 but not from 1.9, its multiple below 1.95; 0.2 does.
      {1.95, 2.15, 2, {1.8, 2.2, 0.2}},
      // One step is taken as two, which hold any span from the multiple below it (one step of
      // any size would not hold this span, which holds 0, from a multiple of it).
      {-0.1, 0.1, 1, {-0.1, 0.1, 0.1}},
      // An empty span is widened about its value.
      {3, 3, 0, {2.4, 3.6, 0.2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " in " << c.steps);
    const AxisRange range = c.steps ? RangeInSteps(c.low, c.high, c.steps) : RoundRange(c.low, c.high);
    ExpectHolds(range, c.low, c.high);
    EXPECT_NEAR(range.Min, c.expected.Min, 1e-9);
    EXPECT_NEAR(range.Max, c.expected.Max, 1e-9);
    EXPECT_NEAR(range.Step, c.expected.Step, 1e-12);
  }
  // Values that are no numbers give a range all the same.
  const AxisRange none = RoundRange(std::numeric_limits<double>::quiet_NaN(), 1);
  EXPECT_LT(none.Min, none.Max);
}

// A unit's range stays where the part shown holds none of its values, and zooming in stops where a
// float's values would no longer differ.
TEST(FileAxes, NothingToFitKeepsTheRangesAndZoomingInStops) {
  OpenedFile samples;
  samples.kind = FileKind::XyCsv;
  for (const char* unit : {"V", "bar"}) {
    SampleColumn values;
    for (int row = 0; row < 100; ++row) values.AppendThousandths(1000 + row * 10);
    samples.AddChannel({QString(), QString::fromLatin1(unit)}, values);
  }
  samples.Finish();
  FileAxes axes;
  axes.SetShown(samples, {true, true});
  axes.Fit(samples, 0, 100, true);
  const std::vector<UnitScale> fitted = axes.Units();
  ASSERT_EQ(fitted.size(), 2u);
  ExpectHolds(fitted[0].Range, 1.0, 1.99);
  axes.Fit(samples, 50, 50, true);
  EXPECT_EQ(axes.Units()[0].Range, fitted[0].Range);
  EXPECT_EQ(axes.Units()[1].Range, fitted[1].Range);

  for (int k = 0; k < 200; ++k) axes.Zoom(0.5, 0.5);
  const AxisRange& closest = axes.Units()[0].Range;
  EXPECT_GT(closest.Max - closest.Min, 1e-9);
  EXPECT_TRUE(std::isfinite(closest.Min));
  EXPECT_EQ(closest.Steps(), axes.Units()[1].Range.Steps());
}

}  // namespace
