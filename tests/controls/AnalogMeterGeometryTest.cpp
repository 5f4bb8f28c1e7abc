/*
 * Checks the arithmetic behind the analog meter's face against pixels and angles worked out
 * beforehand, without drawing anything. A control size is turned into one geometry value, and that
 * value with an angle and a share of the radius gives a point on the dial. Angles run from 45
 * degrees at the left end of the scale over 90 at the top to 135 at the right. The scale text
 * supplies both the number of divisions and, taken apart field by field, the labels.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "AnalogMeterGeometry.h"

namespace {

TEST(AnalogMeterGeometry, MainWindowAndNewMeterSizes) {
  const AnalogMeterGeometry main = ComputeAnalogMeterGeometry(137, 105);
  EXPECT_EQ(main.MeanSize, 121);
  EXPECT_EQ(main.BandTop, 67);
  EXPECT_EQ(QPoint(main.PivotX, main.PivotY), QPoint(68, 94));
  EXPECT_EQ(main.Radius, 81);

  const AnalogMeterGeometry fresh = ComputeAnalogMeterGeometry(190, 145);
  // The mean of width and height is cut to a whole number: (190 + 145) / 2 is 167.5 and gives 167.
  EXPECT_EQ(fresh.MeanSize, 167);
  EXPECT_EQ(fresh.BandTop, 92);
  EXPECT_EQ(QPoint(fresh.PivotX, fresh.PivotY), QPoint(95, 130));
  EXPECT_EQ(fresh.Radius, 113);
}

struct DialCase {
  const char* what;
  double alpha;
  double f;
  QPoint expected;
};

class MainMeterDialPoints : public ::testing::TestWithParam<DialCase> {};

TEST_P(MainMeterDialPoints, LandOnTheWorkedPixels) {
  const DialCase& c = GetParam();
  // For the left end of the scale, 81 * cos 45 is 57.3, so x is 68 - 57.3 and y is 94 - 57.3,
  // rounded to (11, 37).
  EXPECT_EQ(DialPoint(ComputeAnalogMeterGeometry(137, 105), c.alpha, c.f), c.expected) << c.what;
}

// The 137 x 105 meter of the main window with Scale "0;1;2;3;4", Minor 1, Max 4095.
INSTANTIATE_TEST_SUITE_P(
    Worked, MainMeterDialPoints,
    ::testing::Values(
        DialCase{"major 0 inner", 45, 0.86, {19, 45}}, DialCase{"major 0 outer", 45, 1.0, {11, 37}},
        DialCase{"major 1 inner", 67.5, 0.86, {41, 30}}, DialCase{"major 1 outer", 67.5, 1.0, {37, 19}},
        DialCase{"major 2 inner", 90, 0.86, {68, 24}}, DialCase{"major 2 outer", 90, 1.0, {68, 13}},
        DialCase{"major 3 inner", 112.5, 0.86, {95, 30}}, DialCase{"major 3 outer", 112.5, 1.0, {99, 19}},
        DialCase{"major 4 inner", 135, 0.86, {117, 45}}, DialCase{"major 4 outer", 135, 1.0, {125, 37}},
        DialCase{"label 0", 45, 1.1, {5, 31}}, DialCase{"label 1", 67.5, 1.1, {34, 12}},
        DialCase{"label 2", 90, 1.1, {68, 5}}, DialCase{"label 3", 112.5, 1.1, {102, 12}},
        DialCase{"label 4", 135, 1.1, {131, 31}}, DialCase{"minor 1 outer", 56.25, 0.92, {27, 32}},
        DialCase{"minor 1 inner", 56.25, 0.86, {29, 36}}, DialCase{"minor 2 outer", 78.75, 0.92, {53, 21}},
        DialCase{"minor 2 inner", 78.75, 0.86, {54, 26}}, DialCase{"minor 3 outer", 101.25, 0.92, {83, 21}},
        DialCase{"minor 3 inner", 101.25, 0.86, {82, 26}}, DialCase{"minor 4 outer", 123.75, 0.92, {109, 32}},
        DialCase{"minor 4 inner", 123.75, 0.86, {107, 36}},
        DialCase{"needle 0", NeedleAngle(0, 4095), 1.0, {11, 37}},
        DialCase{"needle 2048", NeedleAngle(2048, 4095), 1.0, {68, 13}},
        DialCase{"needle 4095", NeedleAngle(4095, 4095), 1.0, {125, 37}}));

TEST(AnalogMeterGeometry, TickAnglesOfTheNewMeter) {
  const int divisions = CountDivisions(QStringLiteral("0;1;2;3;4;5"));
  ASSERT_EQ(divisions, 5);
  const double majors[] = {45, 63, 81, 99, 117, 135};
  for (int k = 0; k <= divisions; ++k) EXPECT_DOUBLE_EQ(MajorTickAngle(k, divisions), majors[k]);
  // One minor tick halfway between neighbours: 54, 72, 90, 108, 126.
  const double step = (90.0 / divisions) / 2;
  for (int k = 0; k < divisions; ++k) EXPECT_DOUBLE_EQ(MajorTickAngle(k, divisions) + step, 54 + 18 * k);
}

TEST(AnalogMeterGeometry, ScaleLabelsComeOffTheFrontOneByOne) {
  struct {
    const char* scale;
    int divisions;
    QStringList labels;
  } cases[] = {
      {"0;1;2;3;4", 4, {"0", "1", "2", "3", "4"}},
      {"abc", 1, {"abc", "abc"}},   // no separator: both ends carry the whole text
      {"0;;2", 2, {"0", "", "2"}},  // an empty field leaves its tick unlabelled
      {"0;1;", 2, {"0", "1", ""}},  // so does a trailing separator
      {"a;b;c;d", 3, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    QString rest = QString::fromLatin1(c.scale);
    // Counted before the loop, because taking a label off can shorten the text.
    ASSERT_EQ(CountDivisions(rest), c.divisions) << c.scale;
    QStringList labels;
    // There is one label more than divisions. Once no separator is left, the call returns the
    // whole text and leaves it in place, which is why abc comes back twice.
    for (int k = 0; k <= c.divisions; ++k) labels << TakeScaleLabel(rest);
    EXPECT_EQ(labels, c.labels) << c.scale;
  }
}

TEST(AnalogMeterGeometry, WideMeterPutsTheBandBelowTheControl) {
  // About 2.6 times as wide as high: the dial area fills the whole control.
  const AnalogMeterGeometry g = ComputeAnalogMeterGeometry(264, 100);
  // The two widths bracket the limit at height 100: at 264 the band starts at or below the bottom
  // edge, while at 250 some of it still shows.
  EXPECT_GE(g.BandTop, 100);
  EXPECT_GE(g.PivotY, g.BandTop);
  EXPECT_LT(ComputeAnalogMeterGeometry(250, 100).BandTop, 100);
}

}  // namespace
