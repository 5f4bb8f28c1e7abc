// The legend of the curves: where its names stand, and that they are shown whole where the
// bottom margin and the rows it may take have room for them.
#include <gtest/gtest.h>

#include <QImage>

#include "DiagramFixture.h"
#include "DiagramLegend.h"
#include "TCanvas.h"

namespace {

struct LegendCase {
  const char* what;
  std::vector<int> widths;
  int firstRoom, rowRoom, maxRows;
  int rows, cut;
  std::vector<std::pair<int, int>> places;  // row, left end from the row's right end
};

TEST(LegendLayout, NamesTakeFurtherRowsBeforeAnyIsCut) {
  constexpr int gap = 10, narrowest = 10;
  const LegendCase cases[] = {
      {"all on the caption's row", {20, 20, 20}, 100, 540, 5, 1, 20, {{0, -80}, {0, -50}, {0, -20}}},
      {"the rest on the row below", {50, 50, 50}, 100, 120, 5, 2, 50, {{0, -50}, {1, -110}, {1, -50}}},
      {"a name too long for the caption's row starts below it",
       {150, 20},
       100,
       540,
       5,
       2,
       150,
       {{1, -180}, {1, -20}}},
      {"one row only: the names are cut to one width",
       {50, 50, 50},
       100,
       540,
       1,
       1,
       26,
       {{0, -98}, {0, -62}, {0, -26}}},
      {"short names stay whole when the long ones are cut",
       {10, 80, 80},
       100,
       540,
       1,
       1,
       35,
       {{0, -100}, {0, -80}, {0, -35}}},
      {"a name wider than any row is cut to the row", {700}, 100, 540, 3, 2, 540, {{1, -540}}},
      {"no room at all: cut to the narrowest, a row each",
       {50, 50, 50},
       5,
       5,
       2,
       4,
       10,
       {{1, -10}, {2, -10}, {3, -10}}},
  };
  for (const LegendCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LegendLayout layout = LayOutLegend(c.widths, gap, c.firstRoom, c.rowRoom, c.maxRows, narrowest);
    EXPECT_EQ(layout.Cut, c.cut);
    EXPECT_EQ(layout.Rows, c.rows);
    std::vector<std::pair<int, int>> places;
    for (const LegendLayout::Place& place : layout.Places) places.push_back({place.Row, place.Left});
    EXPECT_EQ(places, c.places);
  }
}

// Pixels of exactly the colour, in the image.
int Inked(const QImage& image, TColor color) {
  const QRgb rgb = ColorToRgb(color);
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == rgb;
  return n;
}

// Ten long names, as a file with ten curves has them, each in a colour of its own: they take rows
// under the caption's, from the plot area, and every one is shown whole.
TEST_F(XyDiagram, TenLongNamesTakeRowsAndStayWhole) {
  const TColor colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF,
                            0xFFFF00, 0x0080FF, 0xFF8000, 0x8000FF, 0x80FF00};
  std::vector<LegendEntry> legend;
  for (int k = 0; k < 10; ++k)
    legend.push_back({QString::fromUtf8("Vorlauf %1 in °C").arg(k + 1), colours[k]});
  xy.setLegend(legend);
  xy.Repaint();
  EXPECT_LT(xy.Scale().PlotHeight, 292);
  EXPECT_GE(xy.Scale().PlotHeight, 292 * 3 / 4);
  const QImage shown = xy.Image();
  for (const LegendEntry& entry : legend) {
    QImage alone(200, 20, QImage::Format_RGB32);
    alone.fill(ColorToRgb(kDarkGreen));
    TCanvas canvas(&alone);
    canvas.Font.Name = QStringLiteral("ARIAL");
    canvas.Font.Color = entry.Color;
    canvas.Brush.Color = kDarkGreen;
    canvas.SetTextAlign(TA_LEFT | TA_TOP);
    canvas.TextOut(0, 0, entry.Text);
    EXPECT_EQ(Inked(shown, entry.Color), Inked(alone, entry.Color)) << entry.Text.toStdString();
  }
  // Clear of the X caption, which stands where it stood, under the plot area.
  EXPECT_TRUE(ShowsText(xy, 330, xy.Scale().PlotTop + xy.Scale().PlotHeight + 2 * TextHeightW(),
                        TA_CENTER | TA_TOP, QStringLiteral("Ch1 in V")));

  // Names that fit beside the caption keep the plot area as it is.
  xy.setLegend({{QStringLiteral("Ch1"), colours[0]}, {QStringLiteral("Ch2"), colours[1]}});
  xy.Repaint();
  EXPECT_EQ(xy.Scale().PlotHeight, 292);
}

}  // namespace
