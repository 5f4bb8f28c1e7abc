// The shown part of a zoomed time axis: its arithmetic, the lines cut to it, and the diagram's grid,
// labels and curves over it.
#include <gtest/gtest.h>

#include "DiagramClip.h"
#include "DiagramFixture.h"
#include "ShownRange.h"
#include "TextCellCopies.h"

namespace {

TEST(ShownRange, ZoomKeepsTheAnchorAndPanKeepsTheSpanWithinTheWholeAxis) {
  const ShownRange whole{0, 10};
  struct {
    const char* what;
    ShownRange got, expected;
  } cases[] = {
      {"halved about 2.5 s", ZoomedAbout(whole, 2.5, 0.5, whole), {1.25, 6.25}},
      {"halved about the left end", ZoomedAbout(whole, 0, 0.5, whole), {0, 5}},
      {"anchor outside: taken at the nearer edge", ZoomedAbout({2, 4}, 9, 0.5, whole), {3, 4}},
      {"doubled past the ends: the whole axis", ZoomedAbout({1, 7}, 6, 2, whole), {0, 10}},
      {"doubled near an end: pushed back inside", ZoomedAbout({8, 10}, 9, 2, whole), {6, 10}},
      {"no narrower than 1/1024", ZoomedAbout({5, 5.01}, 5, 0.5, whole), {5, 5 + 10.0 / 1024}},
      {"no narrower than a span given", ZoomedAbout({5, 5.01}, 5.01, 0.5, whole, 0.008), {5.002, 5.01}},
      {"a span given wider than the whole: not zoomed", ZoomedAbout(whole, 5, 0.5, whole, 20), {0, 10}},
      {"panned", PannedBy({2, 4}, 1.5, whole), {3.5, 5.5}},
      {"panned against the right end", PannedBy({7, 9}, 3, whole), {8, 10}},
      {"panned against the left end", PannedBy({1, 3}, -3, whole), {0, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.got.Min, c.expected.Min) << c.what;
    EXPECT_DOUBLE_EQ(c.got.Max, c.expected.Max) << c.what;
  }
}

TEST(ClipToXRange, CutsALineToTheBandAlongItself) {
  struct {
    const char* what;
    double x1, y1, x2, y2;
    bool kept;
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
  } cases[] = {
      {"inside", 2, 1, 3, 2, true, 2, 1, 3, 2},
      {"across the left edge", 0, 0, 4, 4, true, 1, 1, 4, 4},
      {"across the right edge", 4, 0, 6, 2, true, 4, 0, 5, 1},
      {"across both", 0, 0, 10, 10, true, 1, 1, 5, 5},
      {"drawn backwards", 6, 2, 4, 0, true, 5, 1, 4, 0},
      {"left of the band", -2, 0, 0.5, 3, false},
      {"right of the band", 5.5, 0, 7, 3, false},
      {"a point on the edge", 5, 2, 5, 3, true, 5, 2, 5, 3},
      {"NaN", std::nan(""), 0, 2, 2, false},
  };
  for (const auto& c : cases) {
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    ASSERT_EQ(ClipToXRange(x1, y1, x2, y2, 1, 5), c.kept) << c.what;
    if (!c.kept) continue;
    EXPECT_DOUBLE_EQ(x1, c.cx1) << c.what;
    EXPECT_DOUBLE_EQ(y1, c.cy1) << c.what;
    EXPECT_DOUBLE_EQ(x2, c.cx2) << c.what;
    EXPECT_DOUBLE_EQ(y2, c.cy2) << c.what;
  }
}

// A zoomed axis's labels tell its steps apart, where the rules alone would round them together.
TEST(ShownLabelDecimals, AtLeastWhatTheStepNeeds) {
  struct {
    int rule;
    double step;
    int expected;
  } cases[] = {
      {0, 40, 0},      // a whole step: the rules' own
      {3, 12.5, 3},    // never fewer than the rules give
      {1, 0.25, 2},    // 2.7, 2.95, 3.2: "2.70 2.95 3.20", not "2.7 3.0 3.2"
      {0, 0.05, 2},    // 0.2 to 0.7 s: the rules write every label "0" or "1"
      {1, 0.125, 3},   //
      {-1, 0.02, 2},   // in place of the scientific form
      {1, 0.273, 3},   // a step with no end to its decimals: two past its first digit
      {1, 0.0625, 4},  //
  };
  for (const auto& c : cases) EXPECT_EQ(ShownLabelDecimals(c.rule, c.step), c.expected) << c.step;
}

TEST_F(DiagramTestBase, AZoomedAxisLabelsItsStepsApart) {
  TDiagram diagram;
  diagram.resize(630, 372);
  diagram.setXmax(1);
  diagram.ShowXRange(0.2, 0.7);
  for (auto [column, label] : {std::pair{60, "0.20"}, std::pair{114, "0.25"}, std::pair{600, "0.70"}})
    EXPECT_TRUE(ShowsText(diagram, column, 326, TA_CENTER | TA_TOP, QString::fromLatin1(label))) << label;
}

// A 24-hour axis zoomed to its last 400 s: the rules' tolerance of a hundredth of the maximum would
// admit 21 more lines right of the plot area; the shown range keeps its eleven.
TEST_F(DiagramTestBase, AZoomedAxisHasTheGridOfItsShownRangeAndCutsItsLines) {
  TDiagram diagram;
  diagram.resize(630, 372);
  diagram.setXmax(86400);
  diagram.ShowXRange(86000, 86400);
  ASSERT_TRUE(diagram.XZoomed());
  EXPECT_EQ(ColumnsIn(diagram, 31, clGray),
            (std::vector<int>{60, 114, 168, 222, 276, 330, 384, 438, 492, 546, 600}));
  EXPECT_TRUE(ShowsText(diagram, 60, 326, TA_CENTER | TA_TOP, QStringLiteral("86000")));

  diagram.setColorLine(clLime);
  diagram.DrawLine(85900, 2, 86100, 2);  // from the left margin into the plot area
  EXPECT_EQ(ColumnsIn(diagram, diagram.MapY(2), clLime).front(), 60);
  diagram.DrawLine(86300, 1, 86500, 1);
  EXPECT_EQ(ColumnsIn(diagram, diagram.MapY(1), clLime).back(), 599);  // the end pixel is not set

  diagram.setXmax(43200);  // a new axis is shown whole
  EXPECT_FALSE(diagram.XZoomed());
  EXPECT_EQ(diagram.ShownXmax(), 43200);
}

// A Y range shown in place of the described 0 to 4: the grid and labels of 1.5 to 2.5 in steps of
// 0.1 (two decimals past 0.25 would read "0" on the rules' own), lines and points cut to it, and the
// described pixels back when the whole axis is shown again or Ymax is written.
TEST_F(XyDiagram, AShownYRangeHasItsGridCutsWhatIsDrawnAndGivesBackTheAxis) {
  xy.Repaint();
  const QImage described = xy.Image().copy();
  xy.ShowYRange(1.5, 2.5, 0.1);
  ASSERT_TRUE(xy.YZoomed());
  EXPECT_EQ(xy.Ymax(), 4);
  EXPECT_EQ(RowsIn(xy, 61, clGray), (std::vector<int>{30, 59, 88, 118, 147, 176, 205, 234, 264, 293, 322}));
  EXPECT_TRUE(ShowsText(xy, 60 - TextWidthW(), 293, TA_BASELINE | TA_RIGHT, QStringLiteral(" 1.6")));
  EXPECT_TRUE(ShowsText(xy, 60 - TextWidthW(), 30, TA_BASELINE | TA_RIGHT, QStringLiteral(" 2.5")));
  xy.ShowYRange(0.2, 0.45, 0.05);
  EXPECT_TRUE(
      ShowsText(xy, xy.Scale().PlotLeft - TextWidthW(), 322, TA_BASELINE | TA_RIGHT, QStringLiteral("0.20")));
  xy.ShowYRange(1.5, 2.5, 0.1);

  xy.setColorLine(clLime);
  xy.DrawLine(1, 1, 3, 3);  // from below the shown range to above it: from 1.5 to 2.5 V only
  const std::vector<int> rows = RowsIn(xy, xy.MapX(2), clLime);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(RowsIn(xy, xy.MapX(1.4), clLime), std::vector<int>{});
  EXPECT_EQ(RowsIn(xy, xy.MapX(2.6), clLime), std::vector<int>{});
  EXPECT_EQ(ColumnsIn(xy, 322, clLime).front(), xy.MapX(1.5));
  xy.DrawPoint(2, 3);  // above: no marker in the top margin
  EXPECT_EQ(ColumnsIn(xy, xy.MapY(2.5) - 4, kLightYellow), std::vector<int>{});
  xy.DrawPoint(2, 2);
  EXPECT_FALSE(ColumnsIn(xy, xy.MapY(2) - 4, kLightYellow).empty());
  xy.ShowXRange(1, 3);
  xy.DrawPoint(3.5, 2.2);  // right of a zoomed X axis: none in the right margin either
  EXPECT_EQ(ColumnsIn(xy, xy.MapY(2.2), kLightYellow), std::vector<int>{});
  xy.ShowWholeXRange();

  xy.ShowWholeYRange();
  EXPECT_FALSE(xy.YZoomed());
  EXPECT_EQ(xy.Image(), described);
  xy.ShowYRange(1.5, 2.5, 0.1);
  xy.setYmax(5);
  EXPECT_FALSE(xy.YZoomed()) << "a new axis is shown as it is";
  xy.setYmax(4);
  EXPECT_EQ(xy.Image(), described);
}

// A readout turned into the next one cell by cell shows what drawing the next one whole shows.
TEST(TextCellCopies, RedrawGivesWhatAWholeDrawGivesAndSaysWhereItChanged) {
  const QRgb ground = qRgb(0, 0, 0), ink = qRgb(255, 255, 0);
  struct {
    const char* before;
    const char* now;
    bool unchanged;
  } cases[] = {
      {"t = 1,250 s", "t = 1,250 s", true},
      {"t = 1,250 s", "t = 1,500 s", false},      // digits of one width
      {"t = 9,750 s", "t = 10,000 s", false},     // longer
      {"Ch1 = 10,000 V", "Ch1 = 9,5 V", false},   // shorter: the rest grounded
      {"Ch1 = 1,000 V", "Ch1 = 1,WWW V", false},  // wider characters
      {"", "Ch2", false},
  };
  for (int ratio : {1, 2}) {
    TextCellCopies texts;
    texts.SetUp(QFont("Liberation Sans", 8), ratio, ground);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << ratio << " " << c.before << " -> " << c.now);
      const auto blank = [&] {
        QImage image(QSize(120, 20) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(ground);
        return image;
      };
      QImage stepped = blank(), whole = blank();
      texts.Draw(stepped, 3, 2, c.before, ink);
      const QImage before = stepped.copy();
      const QRect changed = texts.Redraw(stepped, 3, 2, c.before, c.now, ink);
      texts.Draw(whole, 3, 2, c.now, ink);
      EXPECT_EQ(stepped, whole);
      EXPECT_EQ(changed.isEmpty(), c.unchanged);
      // Outside what it names, nothing changed.
      for (int y = 0; y < stepped.height(); ++y) {
        for (int x = 0; x < stepped.width(); ++x) {
          if (changed.contains(QPoint(x / ratio, y / ratio))) continue;
          ASSERT_EQ(stepped.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
