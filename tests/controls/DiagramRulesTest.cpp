// The diagram's rules as numbers: mapping, grid values and label text.
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "DiagramGrid.h"
#include "DiagramLabel.h"
#include "DiagramScale.h"

namespace {

// The XY diagram at 630 x 372 with both axes from 0 to 4.
TDiagramScale XyScale() {
  TDiagramScale s;
  // The minima are not set, so both axes start from the zero of a default-made scale.
  s.ScaleXmax = s.ScaleYmax = 4;
  s.ScaleXstep = s.ScaleYstep = 0.4;
  // The margins of the painted chart: 60 on the left and 30 on the right leave 630 - 90 = 540, and
  // 30 above and 50 below leave 372 - 80 = 292.
  s.PlotLeft = 60;
  s.PlotTop = 30;
  s.PlotWidth = 540;
  s.PlotHeight = 292;
  return s;
}

// Feeds the grid's own sums into the mapping. The tenth addition of 0.4 ends just below 4, yet its
// offset still rounds to the full 540 pixels, so the last line falls on column 600 and not on 599.
TEST(DiagramMapping, GridOfTheXyDiagramLandsOnTheWorkedPixels) {
  const TDiagramScale s = XyScale();
  const std::vector<double> sums = GridValues(0, 4, 0.4);
  ASSERT_EQ(sums.size(), 11u);
  // Compared exactly on purpose: these last bits show that the values come from repeated addition,
  // since 3 x 0.4 rounded to the nearest decimal would read 1.2.
  EXPECT_EQ(sums[3], 1.2000000000000002);
  EXPECT_EQ(sums[10], 3.9999999999999996);
  const std::vector<int> columns{60, 114, 168, 222, 276, 330, 384, 438, 492, 546, 600};
  const std::vector<int> rows{322, 293, 264, 234, 205, 176, 147, 118, 88, 59, 30};
  // A row is counted up from the bottom edge, 30 + 292 = 322. For k = 3 the offset is 292 x 0.3 =
  // 87.6, rounded to 88, which gives row 234.
  for (size_t k = 0; k < sums.size(); ++k) {
    EXPECT_EQ(MapX(s, sums[k]), columns[k]) << k;
    EXPECT_EQ(MapY(s, sums[k]), rows[k]) << k;
  }
}

// Both directions of a tie are covered, because 13.5 goes up to 14 while 36.5 and 40.5 go down.
// Rounding halves away from zero would shift the last two by one pixel.
TEST(DiagramMapping, ExactHalvesGoToTheEvenNeighbour) {
  const TDiagramScale s = XyScale();
  EXPECT_EQ(MapY(s, 0.5), 286);  // 292 x 0.125 = 36.5 -> 36
  EXPECT_EQ(MapX(s, 0.1), 74);   // 540 x 0.025 = 13.5 -> 14
  EXPECT_EQ(MapX(s, 0.3), 100);  // 40.5 -> 40
}

// The mapping leaves clipping to the drawing. At -1 the offset is 540 x -0.25 = -135, so the
// column is 60 - 135 = -75; at 5 it is 292 x 1.25 = 365, so the row is 322 - 365 = -43.
TEST(DiagramMapping, ValuesOutsideTheRangeAndNegativePlotSizesMapWithoutClipping) {
  TDiagramScale s = XyScale();
  EXPECT_EQ(MapX(s, -1), -75);
  EXPECT_EQ(MapY(s, 5), -43);
  // An 80 x 60 diagram: plot width -10, height -20, so the axes run backwards.
  s.PlotWidth = -10;
  // The bottom edge is now 30 - 20 = 10, above the top edge in the formula, so the minimum maps to
  // row 10 and the maximum to row 30.
  s.PlotHeight = -20;
  EXPECT_EQ(MapX(s, 0), 60);
  EXPECT_EQ(MapX(s, 4), 50);
  EXPECT_EQ(MapY(s, 0), 10);
  EXPECT_EQ(MapY(s, 4), 30);
}

// Not-a-number, infinity and an offset of about 1e302 cannot be turned into an int, a conversion
// C++ leaves undefined. The mapping has to raise its error before that conversion takes place.
TEST(DiagramMapping, ValuesWithoutAPixelRaiseAMappingError) {
  const TDiagramScale unpainted;  // all zero: 0 / 0
  EXPECT_THROW(MapX(unpainted, 1), DiagramMappingError);
  EXPECT_THROW(MapY(unpainted, 1), DiagramMappingError);
  const TDiagramScale s = XyScale();
  EXPECT_THROW(MapX(s, std::numeric_limits<double>::infinity()), DiagramMappingError);
  EXPECT_THROW(MapY(s, std::nan("")), DiagramMappingError);
  EXPECT_THROW(MapX(s, 1e300), DiagramMappingError);
}

// On a scale whose offsets are the values themselves, the limit of ±2^30 pixels: a value that
// rounds to it (halves to even) has a pixel, the next one has none, nor has one beyond an int.
TEST(DiagramMapping, OffsetsUpToTwoToTheThirtyHaveAPixel) {
  // With a range of 1, a plot size of 1 and no margins, MapX returns the rounded value itself and
  // MapY returns 1 minus it.
  TDiagramScale s;
  s.ScaleXmax = s.ScaleYmax = 1;
  s.PlotWidth = s.PlotHeight = 1;
  constexpr double kLimit = 1 << 30;
  // For a value without a pixel the offset is a mere filler and is not compared.
  struct Case {
    double value;
    bool mapped;
    int offset;
  };
  // The cases sit on both sides of the limit. 2^30 + 0.5 ties down to the even 2^30 and passes,
  // while the next double above it rounds to 2^30 + 1 and fails. 2^32 + 0.5 would look like a
  // small offset if it were cut to 32 bits, and -1e19 does not even fit 64 bits, so the limit must
  // be tested before narrowing.
  for (const Case& c :
       {Case{kLimit, true, 1 << 30}, Case{kLimit + 0.5, true, 1 << 30}, Case{-kLimit - 0.5, true, -(1 << 30)},
        Case{kLimit - 0.5, true, (1 << 30)}, Case{kLimit - 1.5, true, (1 << 30) - 2},
        Case{kLimit + 1, false, 0}, Case{std::nextafter(kLimit + 0.5, 3 * kLimit), false, 0},
        Case{-kLimit - 1, false, 0}, Case{2 * kLimit, false, 0}, Case{-2 * kLimit, false, 0},
        Case{4 * kLimit + 0.5, false, 0}, Case{-1e19, false, 0}}) {
    if (c.mapped) {
      EXPECT_EQ(MapX(s, c.value), c.offset) << c.value;
      EXPECT_EQ(MapY(s, c.value), 1 - c.offset) << c.value;
      // The value stands in Y1 and X2, so a single call checks one coordinate of each end; the
      // other two are zero.
      const TPixelLine line = MapLine(s, 0, c.value, c.value, 0);
      EXPECT_EQ(line.X2, c.offset) << c.value;
      EXPECT_EQ(line.Y1, 1 - c.offset) << c.value;
    } else {
      EXPECT_THROW(MapX(s, c.value), DiagramMappingError) << c.value;
      EXPECT_THROW(MapY(s, c.value), DiagramMappingError) << c.value;
      // One bad coordinate is enough to refuse the line. This call has it in the second end, the
      // next one in the first.
      EXPECT_THROW(MapLine(s, 0, 0, c.value, 0), DiagramMappingError) << c.value;
      EXPECT_THROW(MapLine(s, 0, c.value, 0, 0), DiagramMappingError) << c.value;
    }
  }
}

// A line's ends, mapped four at a time, are the pixels that MapX and MapY give each end, and a
// line with an end that has no pixel raises the mapping error.
TEST(DiagramMapping, LineEndsMapAsTheirPointsDo) {
  // The large values are picked for this scale: 7.95e6 gives 540 x 7.95e6 / 4 = 1.073e9, just
  // inside 2^30, while 1e7 gives 1.35e9, which still fits an int but is past the limit.
  TDiagramScale s = XyScale();
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  const std::vector<double> values{0,
                                   0.1,
                                   0.3,
                                   0.5,
                                   1.2000000000000002,
                                   3.9999999999999996,
                                   4,
                                   -1,
                                   5,
                                   1e-300,
                                   -0.0,
                                   1e300,
                                   -1e300,
                                   nan,
                                   inf,
                                   1e9,
                                   1e7,
                                   7.95e6,
                                   -7.95e6};
  // Raises the mapping error if either coordinate has no pixel, so a point counts as unmappable as
  // a whole.
  auto point = [&](double x, double y) -> std::pair<int, int> { return {MapX(s, x), MapY(s, y)}; };
  // The negative width runs X backwards and also moves the limit: 1e7 has no column at 540 but
  // maps to an offset of -2.5e7 at -10.
  for (const int width : {540, -10}) {
    s.PlotWidth = width;
    // The second end repeats, negates or triples the first, which gives horizontal, vertical and
    // single-point lines as well as ends that leave the limit on their own: 7.95e6 has a row,
    // three times that has none.
    for (double x1 : values)
      for (double y1 : values)
        for (double x2 : {0.1, x1, -x1})
          for (double y2 : {0.5, y1, 3 * y1}) {
            std::pair<int, int> from, to;
            // The single-point functions serve as the reference. If they refuse either end,
            // MapLine must refuse the line, and the comparison is skipped because from and to are
            // then not both filled.
            try {
              from = point(x1, y1);
              to = point(x2, y2);
            } catch (const DiagramMappingError&) {
              EXPECT_THROW(MapLine(s, x1, y1, x2, y2), DiagramMappingError)
                  << x1 << " " << y1 << " " << x2 << " " << y2;
              continue;
            }
            const TPixelLine line = MapLine(s, x1, y1, x2, y2);
            EXPECT_EQ(std::make_pair(line.X1, line.Y1), from);
            EXPECT_EQ(std::make_pair(line.X2, line.Y2), to);
          }
  }
}

// The mapping made once for a paint's lines gives MapLine's pixels, and its errors, on every
// scale: on values whose offset lies a last bit beside a half, where a product by the pixels per
// unit rounds the other way than the quotient does (577.5 against 577.49999999999989), on
// offsets a half apart over the plot area and beyond, and on scales with no pixels.
TEST(DiagramMapping, LinesOfOnePaintMapAsMapLineDoes) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  struct Scale {
    double min, max;
    int width;
  };
  // Besides ordinary ranges there are zero and negative widths, an empty and a reversed range, a
  // range whose length overflows to infinity, and one so small that 540 / 1e-310 overflows
  // although the value 0 still has offset 0.
  const std::vector<Scale> scales{{0, 10, 1830},        {0, 10, 540},     {-3.7, 11.3, 1000},
                                  {0.3, 0.7, 777},      {0, 4, -10},      {0, 4, 0},
                                  {0, 0, 540},          {1, 0, 540},      {0, 1, 1},
                                  {-1e308, 1e308, 540}, {0, 1e-310, 540}, {0, 1e300, 1 << 30}};
  std::vector<double> values{6.2704918032786878,
                             3.1557377049180326,
                             10.249999999999998,
                             1.8796296296296295,
                             10.557499999999999,
                             -0.81249999999999978,
                             0.83050193050193055,
                             0.88043758043758025,
                             0,
                             -0.0,
                             1e-300,
                             1e300,
                             -1e300,
                             nan,
                             inf,
                             -inf,
                             1e9,
                             7.95e6,
                             0x1p30,
                             0x1p30 + 0.5};
  // The fixed seed repeats the same values on each run, as the standard defines this generator's
  // output. Together with the 20 listed values, 12 scales x 2000 make 24020, and each scale is
  // tried with all of them, including those made for the others.
  std::mt19937_64 random(5);
  for (const Scale& scale : scales)
    for (int k = 0; k < 2000; ++k) {
      // A half pixel, or a hair beside it, up to three plot widths either side.
      const double half = (static_cast<double>(random() % 6000) - 3000 + 0.5) / 1000;
      // On the scale from -3.7 to 11.3 with 1000 pixels, a factor of -2.9995 means an offset of
      // -2999.5, a tie. On other widths the same factors land between ties.
      const double x = scale.min + half * (scale.max - scale.min);
      // About half the values stay as computed and the rest move by one last bit up or down, where
      // a different order of multiplying and dividing would show.
      values.push_back(random() % 2 ? x : std::nextafter(x, random() % 2 ? inf : -inf));
    }
  for (const Scale& scale : scales) {
    TDiagramScale s;
    s.ScaleXmin = s.ScaleYmin = scale.min;
    s.ScaleXmax = s.ScaleYmax = scale.max;
    s.PlotLeft = 60;
    s.PlotTop = 30;
    s.PlotWidth = scale.width;
    // Integer halving gives Y its own size: 777 becomes 388, and a width of 1 leaves a plot area
    // without height.
    s.PlotHeight = scale.width / 2;
    // Built once and used for all lines of the scale, as in a paint. The constructor stands
    // outside any expected throw, so even a scale without pixels must be accepted here and refused
    // only by Map.
    const TLineMapping mapping(s);
    for (size_t k = 0; k + 1 < values.size(); ++k) {
      // Neighbours, a value from the far end and one from half way mix the coordinates, so
      // ordinary and unmappable values meet in one line. The loop's bound keeps k + 1 inside the
      // vector.
      const double x1 = values[k], y1 = values[k + 1], x2 = values[values.size() - 1 - k], y2 = values[k / 2];
      // Stays empty when MapLine raises its error, which then demands the same error of the
      // prepared mapping.
      std::optional<TPixelLine> expected;
      try {
        expected = MapLine(s, x1, y1, x2, y2);
      } catch (const DiagramMappingError&) {
      }
      if (!expected) {
        EXPECT_THROW(mapping.Map(x1, y1, x2, y2), DiagramMappingError)
            << x1 << " " << y1 << " " << x2 << " " << y2;
        continue;
      }
      const TPixelLine line = mapping.Map(x1, y1, x2, y2);
      EXPECT_TRUE(line.X1 == expected->X1 && line.Y1 == expected->Y1 && line.X2 == expected->X2 &&
                  line.Y2 == expected->Y2)
          << scale.min << ".." << scale.max << " " << scale.width << ": " << x1 << " " << y1 << " " << x2
          << " " << y2;
    }
  }
}

// A positive division is taken as it is, even if it does not divide the range evenly, as 33.5 in
// 100. Zero or a negative one falls back to (max - min) / 10, here 10 / 10 = 1.
TEST(DiagramGrid, StepIsTheDivisionOrATenthOfTheRange) {
  EXPECT_EQ(EffectiveStep(0, 10, 0), 1);
  EXPECT_EQ(EffectiveStep(0, 10, -2), 1);
  EXPECT_EQ(EffectiveStep(0, 100, 33.5), 33.5);
  EXPECT_EQ(EffectiveStep(200, 300, 12.5), 12.5);
}

// The field what says which rule a case shows and appears in the test's output.
struct GridCase {
  const char* what;
  double min, max, step;
  std::vector<double> expected;
};

// GoogleTest finds this overload through the type's namespace and would otherwise print the struct
// as raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) {
  *os << c.what;
}

class DiagramGridValues : public ::testing::TestWithParam<GridCase> {};

// Sums are compared to the last bit. A value is admitted up to max x 1.01, which lets a sum that
// rounding pushed slightly over the maximum still get its line.
TEST_P(DiagramGridValues, AreTheRunningSumsUpToOnePercentAboveTheMaximum) {
  const GridCase& c = GetParam();
  EXPECT_EQ(GridValues(c.min, c.max, c.step), c.expected) << c.what;
}

// The limits worked out: 0.3 x 1.01 = 0.303 admits 0.30000000000000004, and 100 x 1.01 = 101
// admits 100.5 but not 134. For a maximum of -5 the limit is -5.05, so the line at -5 itself is
// left out.
INSTANTIATE_TEST_SUITE_P(
    Worked, DiagramGridValues,
    ::testing::Values(GridCase{"the fourth sum overshoots 0.3 within the tolerance",
                               0,
                               0.3,
                               0.1,
                               {0, 0.1, 0.2, 0.30000000000000004}},
                      GridCase{"33.5 admits a line at 100.5", 0, 100, 33.5, {0, 33.5, 67, 100.5}},
                      GridCase{
                          "60 in steps of 5", 0, 60, 5, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}},
                      GridCase{"200 to 300 in steps of 12.5",
                               200,
                               300,
                               12.5,
                               {200, 212.5, 225, 237.5, 250, 262.5, 275, 287.5, 300}},
                      GridCase{"a negative maximum shrinks the tolerance", -10, -5, 2.5, {-10, -7.5}}));

// Without the cap the first call would need about 1e302 sums and the second would not end, since
// neighbouring doubles near 1e20 are 16384 apart and adding 1 is lost.
TEST(DiagramGrid, TinyOrStalledStepsAreBounded) {
  EXPECT_EQ(GridValues(0, 100, 1e-300).size(), static_cast<size_t>(kMaxGridLines));
  // 1 does not move a sum of 1e20 at all.
  EXPECT_EQ(GridValues(1e20, 2e20, 1).size(), static_cast<size_t>(kMaxGridLines));
}

struct DecimalsCase {
  double min, step;
  int expected;
};

void PrintTo(const DecimalsCase& c, std::ostream* os) {
  *os << "min " << c.min << " step " << c.step;
}

class DiagramLabelDecimals : public ::testing::TestWithParam<DecimalsCase> {};

// A whole step is looked at first and gives 0, then a zero minimum gives 1. Otherwise the result
// is the rounded base-ten logarithm of the minimum's absolute value plus 1, which can turn
// negative for small minima.
TEST_P(DiagramLabelDecimals, FollowTheMinimumAndTheStep) {
  const DecimalsCase& c = GetParam();
  EXPECT_EQ(LabelDecimals(c.min, c.step), c.expected) << c.min << " step " << c.step;
}

// The negative results are not errors: FormatLabel takes a negative count as the sign to write the
// exponent form.
INSTANTIATE_TEST_SUITE_P(Cases, DiagramLabelDecimals,
                         ::testing::Values(DecimalsCase{0, 0.4, 1},           // zero minimum: 1
                                           DecimalsCase{0, 1, 0},             // whole step: 0
                                           DecimalsCase{0, 33.5, 1},          //
                                           DecimalsCase{200, 12.5, 3},        // log 2.30 -> 2, + 1
                                           DecimalsCase{-200, 12.5, 3},       // by the absolute value
                                           DecimalsCase{200, 10, 0},          // whole step wins
                                           DecimalsCase{5, 0.5, 2},           // log 0.70 -> 1
                                           DecimalsCase{0.5, 0.1, 1},         // log -0.30 -> 0
                                           DecimalsCase{0.02, 0.01, -1},      // log -1.70 -> -2
                                           DecimalsCase{0.001, 0.001, -2}));  // log -3

// The logarithm of infinity has no whole number to round to. The suite can share its name with the
// class above because the parameterised tests are registered with the prefix Cases.
TEST(DiagramLabelDecimals, NonFiniteMinimumIsAFailure) {
  EXPECT_THROW(LabelDecimals(-std::numeric_limits<double>::infinity(), 1), std::range_error);
}

// The width is the least number of characters; longer text is kept whole up to the maximum label
// length.
struct LabelCase {
  double value;
  int decimals, width;
  const char* expected;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << c.value << " with " << c.decimals << " decimals";
}

class DiagramLabelText : public ::testing::TestWithParam<LabelCase> {};

// With zero or more decimals the text is padded with blanks on the left to the given width. With a
// negative count the width plays no part: one decimal and a four-digit exponent make ten
// characters, the first being a blank or the minus sign.
TEST_P(DiagramLabelText, IsFixedRightAlignedOrTenCharactersScientific) {
  const LabelCase& c = GetParam();
  EXPECT_EQ(FormatLabel(c.value, c.decimals, c.width), QString::fromLatin1(c.expected))
      << c.value << " d " << c.decimals;
}

// Rounding may carry into the exponent: 0.00996 is 9.96E-3, which at one decimal becomes 1.0E-0002
// and not 10.0E-0003.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiagramLabelText,
    ::testing::Values(
        LabelCase{0, 1, kXLabelWidth, "0.0"},  // fills the field: no blank
        LabelCase{0, 1, kYLabelWidth, " 0.0"}, LabelCase{1.2000000000000002, 1, kXLabelWidth, "1.2"},
        LabelCase{3.9999999999999996, 1, kYLabelWidth, " 4.0"}, LabelCase{0, 0, kXLabelWidth, "  0"},
        LabelCase{10, 0, kXLabelWidth, " 10"}, LabelCase{100, 0, kXLabelWidth, "100"},
        LabelCase{0, 0, kYLabelWidth, "   0"}, LabelCase{100, 0, kYLabelWidth, " 100"},
        LabelCase{100.5, 1, kXLabelWidth, "100.5"}, LabelCase{212.5, 3, kXLabelWidth, "212.500"},
        LabelCase{-1.5, 1, kXLabelWidth, "-1.5"}, LabelCase{-7.5, 0, kYLabelWidth, "  -8"},
        LabelCase{-40, 0, kYLabelWidth, " -40"},
        // A running sum that just misses zero reads as zero, without a sign.
        LabelCase{-2.220446049250313e-16, 1, kYLabelWidth, " 0.0"},
        LabelCase{0.02, -1, kXLabelWidth, " 2.0E-0002"}, LabelCase{-0.02, -1, kYLabelWidth, "-2.0E-0002"},
        LabelCase{0.00996, -1, kXLabelWidth, " 1.0E-0002"}, LabelCase{1234.5, -1, kXLabelWidth, " 1.2E+0003"},
        LabelCase{0, -2, kXLabelWidth, " 0.0E+0000"}));

// 1e100 has 101 digits in fixed form. The expected start shows the double's exact decimal digits,
// not zeros after the seventeenth, and the cut keeps the leading end.
TEST(DiagramLabelText, IsCutAtEightyCharacters) {
  const QString label = FormatLabel(1e100, 0, kXLabelWidth);
  EXPECT_EQ(label.size(), kMaxLabelLength);
  EXPECT_TRUE(label.startsWith(QStringLiteral("1000000000000000015902891109759918")));
  EXPECT_EQ(FormatLabel(-1e308, 309, kXLabelWidth).size(), kMaxLabelLength);
}

// The exponent form is for axes whose labels follow their step (the file page's), from 1e10 on, and
// only where it is the shorter; a running sum that just misses zero reads as "0".
TEST(DiagramAxisLabels, TakeTheExponentFormOnlyWhereItIsShorter) {
  // The step decides what counts as zero: -1.4e22 is tiny beside 5e37. In the zoomed case, telling
  // 0.001 apart at 1e10 needs thirteen decimals, so the exponent form would take 19 characters
  // against 15 in fixed form. A zero among exponent labels is written without padding.
  const struct {
    std::vector<double> values;
    int decimals;
    double step;
    bool exponents;
    std::vector<const char*> expected;
  } cases[] = {
      {{-1e38, -5e37, -1.4e22, 5e37, 1e38},
       0,
       5e37,
       true,
       {"-1.0E+38", "-5.0E+37", "0", "5.0E+37", "1.0E+38"}},
      {{0, 2.5e9, 5e9, 7.5e9, 1e10}, 0, 2.5e9, true, {"0", "2.50E+09", "5.00E+09", "7.50E+09", "1.00E+10"}},
      {{0, 5e9, 1e10}, 0, 5e9, false, {"  0", "5000000000", "10000000000"}},  // the rules' axes
      {{0, 4e9, 8e9}, 0, 4e9, true, {"  0", "4000000000", "8000000000"}},     // below 1e10
      // Zoomed in far: the digits that tell the lines apart are more than fixed-point writes.
      {{1e10, 1e10 + 0.001}, 3, 0.001, true, {"10000000000.000", "10000000000.001"}},
  };
  for (const auto& c : cases) {
    std::vector<QString> expected;
    for (const char* text : c.expected) expected.push_back(QString::fromLatin1(text));
    EXPECT_EQ(AxisLabels(c.values, c.decimals, kXLabelWidth, c.step, c.exponents), expected)
        << c.values.back();
  }
}

}  // namespace
