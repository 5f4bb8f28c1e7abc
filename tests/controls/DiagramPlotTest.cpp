// Drawing in data units on the chart: lines, point markers, XOR and whose scale a drawing takes.
#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <utility>
#include <vector>

#include "DiagramFixture.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels PixelsIn(TDiagram& diagram, TColor color) {
  Pixels found;
  for (int y = 0; y < diagram.Height(); ++y)
    for (int x : ColumnsIn(diagram, y, color)) found.insert({x, y});
  return found;
}

int CountDifferences(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// The outline of the diamond around (x, y): four sides of four pixels, each from its corner.
Pixels Diamond(int x, int y) {
  Pixels outline;
  for (int i = 0; i < 4; ++i) {
    outline.insert({x + i, y - 4 + i});
    outline.insert({x + 4 - i, y + i});
    outline.insert({x - i, y + 4 - i});
    outline.insert({x - 4 + i, y - i});
  }
  return outline;
}

TEST_F(XyDiagram, PointIsADiamondOutlineAroundItsPixel) {
  xy.GetCanvas()->MoveTo(7, 8);
  xy.DrawPoint(2, 2);
  EXPECT_EQ(xy.GetCanvas()->PenPos(), QPoint(7, 8)) << "markers leave the pen where it was";
  const Pixels drawn = PixelsIn(xy, kLightYellow);
  EXPECT_EQ(drawn, Diamond(330, 176));
  EXPECT_EQ(drawn.size(), 16u);
  for (auto corner : {std::pair{330, 172}, {334, 176}, {330, 180}, {326, 176}})
    EXPECT_TRUE(drawn.count(corner));
  EXPECT_EQ(At(330, 176), clGray) << "the centre is not part of the marker";
  EXPECT_EQ(painted, 0);
}

TEST_F(XyDiagram, TwoPointsInXorLeaveThePictureAsItWas) {
  const QImage before = xy.Image().copy();
  TCanvas* canvas = xy.GetCanvas();
  canvas->Pen.Mode = pmXor;
  xy.DrawPoint(2, 2);
  EXPECT_EQ(CountDifferences(before, xy.Image()), 16) << "each outline pixel is set exactly once";
  xy.DrawPoint(2, 2);
  EXPECT_EQ(xy.Image(), before);

  // The cursor as the XY page moves it: off at the old point, a copied segment, on at the new.
  xy.DrawPoint(1, 1);
  canvas->Pen.Mode = pmCopy;
  xy.DrawLine(1, 1, 3, 3);
  canvas->Pen.Mode = pmXor;
  xy.DrawPoint(1, 1);
  xy.DrawPoint(3, 3);
  canvas->Pen.Mode = pmCopy;
  xy.Repaint();
  EXPECT_EQ(xy.Image(), before) << "a repaint wipes curve and cursor";

  // Paint leaves the pen mode to the owner: a mode left at XOR paints the grid in XOR.
  canvas->Pen.Mode = pmXor;
  xy.Repaint();
  EXPECT_EQ(canvas->Pen.Mode, pmXor);
  EXPECT_EQ(At(330, 100), kDarkGreen ^ clGray);
  canvas->Pen.Mode = pmCopy;
}

TEST_F(XyDiagram, LineRunsFromItsFirstPointAndStopsShortOfItsLast) {
  xy.DrawLine(0, 0, 4, 4);
  const Pixels line = PixelsIn(xy, clGreen);
  EXPECT_EQ(line.size(), 540u) << "one pixel a column, 60 to 599";
  EXPECT_TRUE(line.count({60, 322}));
  EXPECT_FALSE(line.count({600, 30}));
  EXPECT_EQ(xy.GetCanvas()->PenPos(), QPoint(600, 30));
}

TEST_F(XyDiagram, DrawingIsClippedOnlyAtTheControlsEdges) {
  xy.DrawLine(-2, 2, 6, 2);  // columns -210 to 870 on row 176
  EXPECT_EQ(ColumnsIn(xy, 176, clGreen).size(), 630u);
  xy.DrawPoint(4.01, 4.05);  // above and right of the plot area, inside the control
  EXPECT_EQ(PixelsIn(xy, kLightYellow), Diamond(601, 26));
  xy.DrawPoint(-1, -1);  // wholly outside the control
  EXPECT_EQ(PixelsIn(xy, kLightYellow).size(), 16u);
}

TEST_F(XyDiagram, NewPointColourIsUsedWithoutRepaintAndOldMarkersKeepTheirs) {
  xy.DrawPoint(1, 1);
  xy.setColorPoint(clRed);
  xy.DrawPoint(3, 3);
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(PixelsIn(xy, kLightYellow), Diamond(195, 249));
  EXPECT_EQ(PixelsIn(xy, clRed), Diamond(465, 103));
}

TEST_F(DiagramTestBase, SampleFigureOnAFreshDiagramPrecedesOnPainted) {
  TDiagram fresh;
  Pixels lineWhenPainted;
  fresh.OnPainted = [&](QObject*) { lineWhenPainted = PixelsIn(fresh, clGreen); };
  fresh.setSample(true);
  ASSERT_FALSE(lineWhenPainted.empty());
  EXPECT_TRUE(lineWhenPainted.count({81, 138}));
  EXPECT_EQ(lineWhenPainted.size(), 31u) << "columns 81 to 111";
  EXPECT_EQ(PixelsIn(fresh, clMaroon), Diamond(112, 120));
}

TEST_F(XyDiagram, DrawingLandsOnTheScaleOfTheDiagramsOwnLastPaint) {
  // Another diagram of another size and range paints after this one, as the other page's diagram
  // does while this one's timer goes on drawing.
  TDiagram other;  // 0 to 100 on a 210 x 120 plot area
  other.Repaint();
  xy.DrawPoint(2, 2);
  EXPECT_EQ(PixelsIn(xy, kLightYellow), Diamond(330, 176));
  xy.DrawLine(0, 0, 4, 4);
  EXPECT_TRUE(PixelsIn(xy, clGreen).count({60, 322}));
  EXPECT_EQ(PixelsIn(xy, clGreen).size(), 540u);
  other.DrawPoint(25, 25);
  EXPECT_EQ(PixelsIn(other, clMaroon), Diamond(112, 120));

  // Inside its own OnPainted a diagram plots with its own scale too.
  xy.OnPainted = [&](QObject*) { xy.DrawPoint(2, 2); };
  xy.Repaint();
  other.Repaint();
  EXPECT_EQ(PixelsIn(xy, kLightYellow), Diamond(330, 176));
}

TEST_F(DiagramTestBase, DrawingBeforeAnyValidScaleDrawsNothing) {
  TDiagram diagram;
  diagram.setXmax(-1);  // paints, but leaves the ranges at zero
  const QImage before = diagram.Image().copy();
  diagram.DrawLine(0, 0, 1, 1);
  diagram.DrawPoint(1, 1);
  EXPECT_EQ(diagram.Image(), before);
}

}  // namespace
