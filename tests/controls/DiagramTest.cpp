// The empty chart: plot area, grid, labels, captions, the property rules and OnPainted.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <functional>
#include <limits>
#include <vector>

#include "DiagramFixture.h"

namespace {

// Checks the painted chart by changing a diagram through its setters, letting it paint and reading
// its picture back: grid and axis lines by colour along a row or column, texts by comparing them
// at an expected anchor. The XyDiagram tests share a 630 x 372 chart with both axes from 0 to 4,
// whose paint handler counts paints and keeps the scale it saw; the others build a diagram with
// its defaults. Setters for limits, divisions and most colours paint at once, while captions and
// the line and point colours wait for a Repaint, so the order of calls decides what a check sees.
std::vector<QString> Labels(std::initializer_list<const char*> texts) {
  std::vector<QString> labels;
  for (const char* text : texts) labels.push_back(QString::fromLatin1(text));
  return labels;
}

// A division of zero makes the step a tenth of the range, 0.4. The scans run along row 100 and
// column 87, which lie between grid lines and so meet only the lines that cross them.
TEST_F(XyDiagram, PlotAreaGridAndAxisLinesLieOnTheWorkedPixels) {
  EXPECT_EQ(xy.Scale().PlotLeft, 60);
  EXPECT_EQ(xy.Scale().PlotTop, 30);
  EXPECT_EQ(xy.Scale().PlotWidth, 540);
  EXPECT_EQ(xy.Scale().PlotHeight, 292);
  EXPECT_EQ(xy.Scale().ScaleXmax, 4);
  EXPECT_EQ(xy.Scale().ScaleXstep, 0.4);
  EXPECT_EQ(xy.Scale().ScaleYmax, 4);
  EXPECT_EQ(xy.Scale().ScaleYstep, 0.4);

  const std::vector<int> columns{60, 114, 168, 222, 276, 330, 384, 438, 492, 546, 600};
  const std::vector<int> rows{30, 59, 88, 118, 147, 176, 205, 234, 264, 293, 322};
  EXPECT_EQ(ColumnsIn(xy, 100, clGray), columns);
  EXPECT_EQ(RowsIn(xy, 87, clGray), rows);
  // Lines stop short of their end points: the top right corner is left blank, and nothing
  // outlines the plot area beyond the grid lines.
  EXPECT_EQ(At(600, 30), kDarkGreen);
  // These two corners are starting points of lines, and a line paints its first pixel but not its
  // last. The top right corner is only an end point, for the top grid line and for the rightmost
  // one.
  EXPECT_EQ(At(60, 30), clGray);
  EXPECT_EQ(At(600, 322), clGray);
  // One pixel above and one pixel right of the plot area, where a grid line drawn too far would
  // show.
  EXPECT_EQ(At(300, 29), kDarkGreen);
  EXPECT_EQ(At(601, 100), kDarkGreen);
  EXPECT_EQ(At(0, 0), kDarkGreen);
}

// X labels hang 4 pixels below the axis row 322. The X caption is centred on the plot area, 60 +
// 540 / 2 = 330, and the upright Y caption on its height, 30 + 292 / 2 = 176; both keep two text
// heights from their axis.
TEST_F(XyDiagram, LabelsAndCaptionsStandAtTheirPlaces) {
  const std::vector<int> columns{60, 114, 168, 222, 276, 330, 384, 438, 492, 546, 600};
  const std::vector<QString> xLabels =
      Labels({"0.0", "0.4", "0.8", "1.2", "1.6", "2.0", "2.4", "2.8", "3.2", "3.6", "4.0"});
  for (size_t k = 0; k < columns.size(); ++k)
    EXPECT_TRUE(ShowsText(xy, columns[k], 326, TA_CENTER | TA_TOP, xLabels[k]));
  const int th = TextHeightW();
  EXPECT_TRUE(ShowsText(xy, 330, 322 + 2 * th, TA_CENTER | TA_TOP, QStringLiteral("Ch1 in V")));
  EXPECT_TRUE(ShowsText(xy, 60 - 2 * th, 176, TA_BOTTOM | TA_CENTER, QStringLiteral("Ch2 in V"), 900));

  // Without a Y caption the labels stand alone, and nothing is drawn where the caption was.
  xy.setCaptionY(QString());
  // Needed because clearing the caption does not paint by itself.
  xy.Repaint();
  const std::vector<int> rows{322, 293, 264, 234, 205, 176, 147, 118, 88, 59, 30};
  const std::vector<QString> yLabels =
      Labels({" 0.0", " 0.4", " 0.8", " 1.2", " 1.6", " 2.0", " 2.4", " 2.8", " 3.2", " 3.6", " 4.0"});
  // Each label ends one character width left of the axis and sits with its baseline on its grid
  // row. Padding to four characters puts a blank before these texts.
  for (size_t k = 0; k < rows.size(); ++k)
    EXPECT_TRUE(ShowsText(xy, 60 - TextWidthW(), rows[k], TA_BASELINE | TA_RIGHT, yLabels[k]));
  // Full columns of background over all 372 rows show that the caption is gone and that no label
  // reaches this far left.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(RowsIn(xy, x, kDarkGreen).size(), 372u) << x;
}

// Labels too wide for the room between the caption and the plot area widen the left margin: the
// caption keeps its place and every label shows whole beside it.
TEST_F(XyDiagram, WideLabelsMoveClearOfTheYCaption) {
  // The caption is stored first and drawn by the paint that the new maximum triggers, so no
  // separate Repaint is needed.
  xy.setCaptionY(QString::fromUtf8("Vorlauf in °C"));
  xy.setYmax(400);
  const int th = TextHeightW();
  const int left = xy.Scale().PlotLeft;
  EXPECT_GT(left, 60);
  // Only the left edge moves. The right edge stays at column 600, so the plot area loses exactly
  // what the margin gains.
  EXPECT_EQ(xy.Scale().PlotWidth, 600 - left);
  // Their digits, that is: the blanks that pad them to four characters may lie under the caption.
  const int right = left - TextWidthW();
  // A maximum of 400 gives a step of 40 and labels without decimals. The last argument starts the
  // comparison at the number's first digit and leaves out the padding.
  for (int v = 0; v <= 400; v += 40)
    EXPECT_TRUE(ShowsText(xy, right, xy.MapY(v), TA_BASELINE | TA_RIGHT, QStringLiteral("%1").arg(v, 4), 0,
                          right - TextWidthOf(QString::number(v))))
        << v;
  // Still anchored to column 60, the usual left edge, and not to the widened one.
  EXPECT_TRUE(
      ShowsText(xy, 60 - 2 * th, 176, TA_BOTTOM | TA_CENTER, QString::fromUtf8("Vorlauf in °C"), 900));
  EXPECT_EQ(ColumnsIn(xy, 100, clGray).front(), left);
}

// A second axis at the right labels the left axis's grid lines in its own unit, its caption beyond
// the widest label; the right margin widens for it and narrows again without it.
TEST_F(XyDiagram, ASecondAxisAtTheRightLabelsTheGridLinesInItsUnit) {
  const QString caption = QString::fromUtf8("Vorlauf in °C");
  xy.setRightAxis(TDiagram::SecondAxis{0, 400, caption});
  xy.Repaint();
  // The right margin has grown from 30 to 60 pixels, so the plot area ends at 60 + 510 = 570.
  EXPECT_EQ(xy.Scale().PlotWidth, 510);
  const int right = 570, tw = TextWidthW(), th = TextHeightW();
  // An unbroken line from row 30 to row 322, both included, makes 293 pixels. A grid line meeting
  // this column adds none.
  EXPECT_EQ(RowsIn(xy, right, clGray).size(), 293u) << "the axis line";
  // Both axes start at zero and 400 is 100 times 4, so the grid line at 0.4 k on the left reads 40
  // k on the right.
  for (int k = 0; k <= 10; ++k)
    EXPECT_TRUE(
        ShowsText(xy, right + tw / 2, xy.MapY(0.4 * k), TA_BASELINE | TA_LEFT, QString::number(40 * k)))
        << 40 * k;
  // The caption's place follows from the widest label: half a character of gap, the label's width,
  // then half a text height.
  EXPECT_TRUE(ShowsText(xy, right + tw / 2 + TextWidthOf(QStringLiteral("400")) + th / 2, 176,
                        TA_TOP | TA_CENTER, caption, 900));

  // Zoomed in and moved up by steps, the two ranges' ends carry their sums' rounding; a step of
  // ten degrees is still whole and its labels have no decimals (they read "260.000").
  xy.ShowYRange(1.4 + 0.2 + 0.2, 2.6 + 0.2 + 0.2, 0.2);
  xy.setRightAxis(TDiagram::SecondAxis{260, 320, caption});
  xy.Repaint();
  // Six steps of 0.2 on the left span 60 degrees on the right, so neighbouring lines are 10 apart,
  // from 260 to 320.
  for (int k = 0; k <= 6; ++k)
    EXPECT_TRUE(ShowsText(xy, right + tw / 2, xy.MapY(1.8 + 0.2 * k), TA_BASELINE | TA_LEFT,
                          QString::number(260 + 10 * k)))
        << 260 + 10 * k;
  EXPECT_TRUE(ShowsText(xy, right + tw / 2 + TextWidthOf(QStringLiteral("320")) + th / 2, 176,
                        TA_TOP | TA_CENTER, caption, 900))
      << "the caption beside labels without decimals";
  // Ends the zoom, so the following checks see the range of the limits again.
  xy.ShowWholeYRange();

  xy.setRightAxis(std::nullopt);
  xy.Repaint();
  EXPECT_EQ(xy.Scale().PlotWidth, 540);
  // Column 570 lies inside the plot area again, between the grid lines at 546 and 600, and is
  // crossed only by the eleven horizontal lines.
  EXPECT_EQ(RowsIn(xy, right, clGray).size(), 11u) << "the grid lines only";
  // The scan stops above the X labels, which begin at row 326, because the last of them is centred
  // on column 600 and reaches into these columns. ASSERT ends the test at the first wrong pixel
  // instead of reporting thousands.
  for (int y = 0; y < 316; ++y)
    for (int x = 601; x < 630; ++x) ASSERT_EQ(xy.Canvas()->Pixel(x, y), kDarkGreen) << x << "," << y;
}

// An owner that places the X axis's labels itself gets the shown range and the room, and its lines
// and labels stand in place of the rules' own; without it the rules are back.
TEST_F(XyDiagram, AnOwnerPlacesTheXAxisLinesAndLabels) {
  // Keeps a copy of what the diagram handed over, to be checked once the paint is done.
  DiagramTickRoom asked{};
  xy.XTicks = [&](const DiagramTickRoom& room) {
    asked = room;
    return std::vector<DiagramTick>{{1.0, QStringLiteral("eins")}, {3.5, QStringLiteral("3:30")}};
  };
  // Paints at once and calls XTicks while doing so, which is why asked is filled on the next line.
  // The limits set on the diagram stay at 0 and 4.
  xy.ShowXRange(0.5, 4);
  EXPECT_EQ(asked.Min, 0.5);
  EXPECT_EQ(asked.Max, 4);
  EXPECT_EQ(asked.PlotWidth, 540);
  EXPECT_EQ(asked.LeftRoom, 60);
  EXPECT_EQ(asked.RightRoom, 30);
  // The measuring function lets the owner find out how many labels fit before it chooses them. It
  // is called here after the paint has ended, so it must still work then.
  EXPECT_GT(asked.TextWidth(QStringLiteral("eins")), asked.TextWidth(QStringLiteral("e")));
  const int one = xy.MapX(1.0), threeAndAHalf = xy.MapX(3.5);
  // Column 60 is the Y axis line and is drawn although no tick was given for 0.5. The tick at 1.0
  // falls on 60 + 540 x 0.5 / 3.5, rounded to 137.
  EXPECT_EQ(ColumnsIn(xy, 100, clGray), (std::vector<int>{60, one, threeAndAHalf}));
  EXPECT_TRUE(ShowsText(xy, one, 326, TA_CENTER | TA_TOP, QStringLiteral("eins")));
  EXPECT_TRUE(ShowsText(xy, threeAndAHalf, 326, TA_CENTER | TA_TOP, QStringLiteral("3:30")));

  // Clearing the function paints nothing that is checked here; the call after it brings back the
  // whole range and the grid by step.
  xy.XTicks = nullptr;
  xy.ShowWholeXRange();
  EXPECT_EQ(ColumnsIn(xy, 100, clGray),
            (std::vector<int>{60, 114, 168, 222, 276, 330, 384, 438, 492, 546, 600}));
}

// Fixes the defaults that other tests build on. The plot area is known only after a paint: 300 -
// 90 = 210 wide and 200 - 80 = 120 high.
TEST_F(DiagramTestBase, FreshDiagramShowsZeroToHundredOnBothAxes) {
  TDiagram fresh;
  EXPECT_EQ(fresh.Width(), 300);
  EXPECT_EQ(fresh.Height(), 200);
  EXPECT_EQ(fresh.Scale().PlotWidth, 0) << "construction does not paint";
  fresh.Repaint();
  EXPECT_EQ(fresh.Scale().PlotWidth, 210);
  EXPECT_EQ(fresh.Scale().PlotHeight, 120);

  // The window colour is a system colour, so it is resolved to its red, green and blue parts
  // before it can be compared with a pixel.
  const QRgb window = ColorToRgb(clWindow);
  EXPECT_EQ(fresh.Canvas()->Pixel(0, 0), RgbColor(qRed(window), qGreen(window), qBlue(window)));
  // Row 31 lies just below the top grid line and therefore meets only vertical lines, 210 / 10 =
  // 21 pixels apart. The horizontal ones are 12 apart.
  EXPECT_EQ(ColumnsIn(fresh, 31, clGray),
            (std::vector<int>{60, 81, 102, 123, 144, 165, 186, 207, 228, 249, 270}));
  EXPECT_EQ(RowsIn(fresh, 70, clGray), (std::vector<int>{30, 42, 54, 66, 78, 90, 102, 114, 126, 138, 150}));

  // The same numbers are padded to three characters on the X axis and to four on the Y axis.
  const std::vector<QString> x =
      Labels({"  0", " 10", " 20", " 30", " 40", " 50", " 60", " 70", " 80", " 90", "100"});
  const std::vector<QString> y =
      Labels({"   0", "  10", "  20", "  30", "  40", "  50", "  60", "  70", "  80", "  90", " 100"});
  const int th = TextHeightW();
  for (int k = 0; k <= 10; ++k) {
    EXPECT_TRUE(ShowsText(fresh, 60 + 21 * k, 154, TA_CENTER | TA_TOP, x[k]));
    // The rotated caption covers the labels' left ends.
    EXPECT_TRUE(
        ShowsText(fresh, 60 - TextWidthW(), 150 - 12 * k, TA_BASELINE | TA_RIGHT, y[k], 0, 60 - 2 * th + 1));
  }
  // The captions are centred on this smaller plot area, at 60 + 105 = 165 and 30 + 60 = 90.
  EXPECT_TRUE(ShowsText(fresh, 165, 150 + 2 * th, TA_CENTER | TA_TOP, QStringLiteral("X-Achse")));
  EXPECT_TRUE(ShowsText(fresh, 60 - 2 * th, 90, TA_BOTTOM | TA_CENTER, QStringLiteral("Y-Achse"), 900));
}

// A division of zero asks for the default step. Columns and labels belong together by index.
struct XAxisCase {
  const char* what;
  int width, height;
  double xmin, xmax, xdiv;
  std::vector<int> columns;
  std::vector<QString> labels;
};

void PrintTo(const XAxisCase& c, std::ostream* os) {
  *os << c.what;
}

// Takes only the parameter interface, because the base already is a GoogleTest fixture; deriving
// from TestWithParam as well would bring in a second one.
class DiagramXAxis : public DiagramTestBase, public ::testing::WithParamInterface<XAxisCase> {};

// Each case changes at least one property after the resize, and that setter's paint draws the
// chart at its new size.
TEST_P(DiagramXAxis, HasItsGridLinesAndLabels) {
  const XAxisCase& c = GetParam();
  TDiagram diagram;
  diagram.resize(c.width, c.height);
  // The maximum goes first so that the range is not empty in between: on a fresh diagram, a
  // minimum of 200 would stand above the maximum of 100.
  diagram.setXmax(c.xmax);
  diagram.setXmin(c.xmin);
  diagram.setXdiv(c.xdiv);
  // Stops here on unequal lengths, since the loop below uses one index for both lists.
  ASSERT_EQ(c.columns.size(), c.labels.size());
  EXPECT_EQ(ColumnsIn(diagram, 31, clGray), c.columns) << c.what;
  // The axis row lies 50 pixels above the lower edge and the labels start 4 pixels below it.
  const int labelTop = c.height - 50 + 4;
  for (size_t k = 0; k < c.columns.size(); ++k)
    EXPECT_TRUE(ShowsText(diagram, c.columns[k], labelTop, TA_CENTER | TA_TOP, c.labels[k])) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Worked, DiagramXAxis,
    ::testing::Values(XAxisCase{"time axis of 10 s: step 1, whole, no decimals",
                                630,
                                372,
                                0,
                                10,
                                0,
                                {60, 114, 168, 222, 276, 330, 384, 438, 492, 546, 600},
                                Labels({"  0", "  1", "  2", "  3", "  4", "  5", "  6", "  7", "  8", "  9",
                                        " 10"})},
                      XAxisCase{"0.3 in steps of 0.1: the overshooting fourth sum is drawn",
                                300,
                                200,
                                0,
                                0.3,
                                0.1,
                                {60, 130, 200, 270},
                                Labels({"0.0", "0.1", "0.2", "0.3"})},
                      XAxisCase{"33.5 puts the last line one pixel right of the plot area",
                                300,
                                200,
                                0,
                                100,
                                33.5,
                                {60, 130, 201, 271},
                                Labels({"0.0", "33.5", "67.0", "100.5"})},
                      XAxisCase{"60 s in steps of 5: thirteen lines",
                                630,
                                372,
                                0,
                                60,
                                5,
                                {60, 105, 150, 195, 240, 285, 330, 375, 420, 465, 510, 555, 600},
                                Labels({"  0", "  5", " 10", " 15", " 20", " 25", " 30", " 35", " 40", " 45",
                                        " 50", " 55", " 60"})},
                      XAxisCase{"a minimum of 200 asks for three decimals",
                                630,
                                372,
                                200,
                                300,
                                12.5,
                                {60, 128, 195, 262, 330, 398, 465, 532, 600},
                                Labels({"200.000", "212.500", "225.000", "237.500", "250.000", "262.500",
                                        "275.000", "287.500", "300.000"})}));

// The writes run in order on one diagram and their changes add up, so each same value must be the
// one still in force at its turn. The ranges in between stay valid, as in 1 to 4 after the new
// Xmin.
TEST_F(XyDiagram, ChangedWritesRepaintAtOnceAndUnchangedWritesDoNothing) {
  struct Write {
    const char* property;
    std::function<void()> same, changed;
  };
  const std::vector<Write> writes{
      {"Color", [&] { xy.setColor(kDarkGreen); }, [&] { xy.setColor(clNavy); }},
      {"ColorGrid", [&] { xy.setColorGrid(clGray); }, [&] { xy.setColorGrid(clWhite); }},
      {"ColorText", [&] { xy.setColorText(clSilver); }, [&] { xy.setColorText(clYellow); }},
      {"Sample", [&] { xy.setSample(false); }, [&] { xy.setSample(true); }},
      {"Xmin", [&] { xy.setXmin(0); }, [&] { xy.setXmin(1); }},
      {"Xmax", [&] { xy.setXmax(4); }, [&] { xy.setXmax(5); }},
      {"Xdiv", [&] { xy.setXdiv(0); }, [&] { xy.setXdiv(0.5); }},
      {"Ymin", [&] { xy.setYmin(0); }, [&] { xy.setYmin(1); }},
      {"Ymax", [&] { xy.setYmax(4); }, [&] { xy.setYmax(5); }},
      {"Ydiv", [&] { xy.setYdiv(0); }, [&] { xy.setYdiv(0.5); }},
  };
  for (const Write& write : writes) {
    // Marks the picture beforehand, so that a paint shows in the image itself and not only in the
    // handler's count.
    Scribble(xy);
    write.same();
    EXPECT_EQ(painted, 0) << write.property;
    EXPECT_FALSE(Repainted(xy)) << write.property;
    write.changed();
    EXPECT_EQ(painted, 1) << write.property;
    EXPECT_TRUE(Repainted(xy)) << write.property;
    // Starts the count afresh for the next property.
    painted = 0;
  }
  // The setters could paint and still lose the value, so a few are read back at the end.
  EXPECT_EQ(xy.Color(), clNavy);
  EXPECT_EQ(xy.Xmin(), 1);
  EXPECT_EQ(xy.Ydiv(), 0.5);
  EXPECT_TRUE(xy.Sample());
}

// The point and line colours take effect with the next drawing and the captions with the next
// paint, so a paint at this moment would only wipe what is already plotted.
TEST_F(XyDiagram, LineAndPointColoursAndCaptionsAreStoredWithoutRepainting) {
  Scribble(xy);
  xy.setColorLine(clRed);
  xy.setColorPoint(clBlue);
  xy.setCaptionX(QStringLiteral("Ch3 in V"));
  xy.setCaptionY(QStringLiteral("Ch4 in V"));
  xy.setCaption(QStringLiteral("Messung"));
  EXPECT_EQ(painted, 0);
  EXPECT_FALSE(Repainted(xy));
  EXPECT_EQ(xy.ColorLine(), clRed);
  EXPECT_EQ(xy.ColorPoint(), clBlue);
  EXPECT_EQ(xy.Caption(), QStringLiteral("Messung"));

  const int th = TextHeightW();
  // The picture still shows the old caption although the new one is stored; after the Repaint
  // below the new one stands in the same place.
  EXPECT_TRUE(ShowsText(xy, 330, 322 + 2 * th, TA_CENTER | TA_TOP, QStringLiteral("Ch1 in V")));
  xy.Repaint();
  EXPECT_TRUE(ShowsText(xy, 330, 322 + 2 * th, TA_CENTER | TA_TOP, QStringLiteral("Ch3 in V")));
  EXPECT_TRUE(ShowsText(xy, 60 - 2 * th, 176, TA_BOTTOM | TA_CENTER, QStringLiteral("Ch4 in V"), 900));
}

// A minimum at or above its maximum leaves nothing to scale. The paint still clears the picture
// and calls the handler, and the ranges of the last valid paint stay in force so that the handler
// can go on plotting.
TEST_F(XyDiagram, EmptyRangePaintsTheBackgroundOnlyAndKeepsItsLastValidRanges) {
  TDiagram other;  // 0 to 100 on a 210 x 120 plot area; its paint does not touch this scale
  other.Repaint();

  xy.setXmax(-1);
  EXPECT_EQ(painted, 1);
  // Column 330 carried a grid line and row 331 runs through the X labels, so both would show
  // anything left of the axes.
  EXPECT_EQ(RowsIn(xy, 330, kDarkGreen).size(), 372u);
  EXPECT_EQ(ColumnsIn(xy, 326 + 5, kDarkGreen).size(), 630u);
  // The handler plots with this diagram's plot area and the ranges of its last valid paint.
  EXPECT_EQ(scaleSeenByHandler.PlotWidth, 540);
  EXPECT_EQ(scaleSeenByHandler.PlotHeight, 292);
  EXPECT_EQ(scaleSeenByHandler.ScaleXmax, 4);
  EXPECT_EQ(scaleSeenByHandler.ScaleYstep, 0.4);

  // A paint of its own, which makes the range valid again. The equal limits that follow account
  // for the third.
  xy.setXmax(4);
  xy.setYmin(4);  // equal limits are no range either
  EXPECT_EQ(painted, 3);
  EXPECT_EQ(ColumnsIn(xy, 100, kDarkGreen).size(), 630u);
  // The handler sees the minimum 0 from the valid paint before, not the 4 just set.
  EXPECT_EQ(scaleSeenByHandler.ScaleXmax, 4);
  EXPECT_EQ(scaleSeenByHandler.ScaleYmin, 0);
}

// The margins take 90 and 80 pixels, more than the control has, so the plot sizes turn negative.
// Such a chart is still painted and reported to the handler.
TEST_F(DiagramTestBase, NarrowDiagramMapsBackwardsWithoutFailing) {
  TDiagram narrow;
  CountPaints(narrow);
  narrow.resize(80, 60);
  narrow.Repaint();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(narrow.Scale().PlotWidth, -10);
  EXPECT_EQ(narrow.Scale().PlotHeight, -20);
  // Column 60 - 10 = 50 and row 10 + 20 = 30: the maximum lies left of and below the origin.
  EXPECT_EQ(narrow.MapX(100), 50);
  EXPECT_EQ(narrow.MapY(100), 30);
  // The X line at 100 runs from row 10 (the axis) down towards row 30.
  EXPECT_EQ(RowsIn(narrow, 50, clGray).front(), 10);
}

// A tenth of an infinite range is an infinite step. The first value, 0, still has offset 0, but
// the second is infinity divided by infinity and raises the mapping error. What was drawn before
// it stays, and the handler is still called.
TEST_F(XyDiagram, AxisFailureEndsTheAxesSilentlyAndThePaintGoesOn) {
  xy.setXmax(std::numeric_limits<double>::infinity());  // the second grid value has no pixel
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(ColumnsIn(xy, 100, clGray), std::vector<int>{60}) << "the first X line, nothing after it";
  // The X grid comes before the axis line and the Y grid, so an error among the X lines leaves out
  // both of these.
  EXPECT_EQ(At(300, 322), kDarkGreen) << "no X axis line";
  EXPECT_EQ(At(300, 30), kDarkGreen) << "no Y grid";
}

// The other diagram paints first, and the handler must still see the size and range of the one it
// belongs to.
TEST_F(XyDiagram, OnPaintedFollowsEveryPaintWithTheDiagramsOwnScale) {
  TDiagram other;
  other.Repaint();
  xy.Repaint();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(scaleSeenByHandler.PlotWidth, 540);
  EXPECT_EQ(scaleSeenByHandler.ScaleXmax, 4);

  // A paint deferred to the window system raises it too: showing marks the diagram dirty.
  xy.show();
  // The deferred paint arrives as an event, so the count can change only once the queue has been
  // worked off.
  QCoreApplication::processEvents();
  EXPECT_EQ(painted, 2);
  // Marks the picture as outdated without painting it; the drawing follows when the events are
  // processed.
  xy.Invalidate();
  QCoreApplication::processEvents();
  EXPECT_EQ(painted, 3);
  xy.update();  // a screen update of a clean diagram only copies its image
  QCoreApplication::processEvents();
  EXPECT_EQ(painted, 3);
}

TEST_F(XyDiagram, DoubleClickHintAndMenuFollowTheWindowSystem) {
  int doubleClicks = 0;
  xy.OnDblClick = [&](QObject*) { ++doubleClicks; };
  // Builds an event as the window system would send it. The state of the held buttons is empty on
  // a release, because the button is already up by then.
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(type, at, xy.mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    // Delivered directly, so the handler has run by the time the call returns.
    QCoreApplication::sendEvent(&xy, &event);
  };
  // The order of a real double click: press, release, the double click in place of the second
  // press, and the last release. Only the third may count, and a pixel of movement does no harm.
  send(QEvent::MouseButtonPress, {10, 20});
  send(QEvent::MouseButtonRelease, {11, 21});
  send(QEvent::MouseButtonDblClick, {11, 21});
  send(QEvent::MouseButtonRelease, {11, 21});
  send(QEvent::MouseButtonDblClick, {11, 21}, Qt::RightButton);  // only the left button's counts
  EXPECT_EQ(doubleClicks, 1);

  // The text is stored but becomes the widget's tool tip only once hints are switched on.
  xy.setHint(QStringLiteral("Kanal 2 über Kanal 1"));
  EXPECT_TRUE(xy.toolTip().isEmpty());
  xy.setShowHint(true);
  EXPECT_EQ(xy.toolTip(), QStringLiteral("Kanal 2 über Kanal 1"));

  QMenu menu;
  menu.addAction(QStringLiteral("Kopieren"));
  xy.setPopupMenu(&menu);
  // Carries the position twice, within the control and on the screen, as a request by mouse does.
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), xy.mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(&xy, &request);
  // Reached right after the event was delivered, so the menu has to open without waiting for a
  // choice; a call that blocked until it closed would hang the test here.
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
}

}  // namespace
