// The controls on a screen of device-pixel ratio 2 (this suite runs with QT_SCALE_FACTOR=2):
// geometry in logical pixels, drawn at twice the coordinates with 2-pixel-wide lines.
#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <utility>

#include "AnalogMeter.h"
#include "Diagram.h"

namespace {

using DevicePixels = std::set<std::pair<int, int>>;

DevicePixels PixelsOf(const QImage& image, TColor color) {
  DevicePixels pixels;
  const QRgb rgb = ColorToRgb(color);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == rgb) pixels.emplace(x, y);
  return pixels;
}

TEST(ControlsAtRatioTwo, TheScreenIsTakenAtRatioTwo) {
  AnalogMeter meter;
  ASSERT_EQ(meter.PixelRatio(), 2) << "run with QT_SCALE_FACTOR=2";
  EXPECT_EQ(meter.Image().size(), QSize(380, 290));
  EXPECT_EQ(meter.Image().deviceIndependentSize(), QSizeF(190, 145));
}

TEST(ControlsAtRatioTwo, MeterNeedleIsTwoDevicePixelsWideAtTwiceItsCoordinates) {
  // The main window's meter: pivot (68, 94), needle at 2048 straight up to (68, 13), that end
  // pixel not set; the band from row 67 down hides its lower part.
  AnalogMeter meter;
  meter.resize(137, 105);
  meter.setMax(4095);
  meter.setScale(QStringLiteral("0;1;2;3;4"));
  meter.setNeedleColor(clRed);
  meter.setValue(2048);
  DevicePixels expected;
  for (int y = 2 * 14; y < 2 * 67; ++y) expected.insert({{136, y}, {137, y}});
  EXPECT_EQ(PixelsOf(meter.Image(), clRed), expected);
  // The band starts at twice its row.
  EXPECT_EQ(meter.Image().pixel(10, 2 * 67), ColorToRgb(clInactiveCaption));
  EXPECT_NE(meter.Image().pixel(10, 2 * 67 - 1), ColorToRgb(clInactiveCaption));
}

class DiagramAtRatioTwo : public ::testing::Test {
 protected:
  DiagramAtRatioTwo() {
    diagram.resize(630, 372);  // plot area 540 x 292 at (60, 30)
    diagram.setColor(16384);
    diagram.setColorGrid(clGray);
    diagram.setColorText(clSilver);
    diagram.setColorPoint(clYellow);
    diagram.setXmax(4);
    diagram.setYmax(4);
  }
  TDiagram diagram;
};

TEST_F(DiagramAtRatioTwo, GridLineIsTwoDevicePixelsWideAtTwiceItsColumn) {
  // The grid line of x = 2 stands in column 330; logical row 100 lies between two grid rows.
  const QImage& image = diagram.Image();
  const QRgb grid = ColorToRgb(clGray);
  for (int x = 2 * 320; x < 2 * 340; ++x)
    for (int y : {200, 201}) EXPECT_EQ(image.pixel(x, y) == grid, x == 660 || x == 661) << x << "," << y;
}

TEST_F(DiagramAtRatioTwo, XorPointSetsEachDevicePixelOnceAndTwiceRestoresTheImage) {
  const QImage before = diagram.Image().copy();
  TCanvas& canvas = *diagram.GetCanvas();
  diagram.DrawPoint(2, 2);
  const QImage copied = diagram.Image().copy();
  diagram.Repaint();
  canvas.Pen.Mode = pmXor;
  diagram.DrawPoint(2, 2);
  // The XOR pen toggles exactly the pixels the copy pen sets: none twice (which would leave it
  // as it was), none more.
  DevicePixels toggled;
  const QImage& image = diagram.Image();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != before.pixel(x, y)) toggled.emplace(x, y);
  EXPECT_EQ(toggled, PixelsOf(copied, clYellow));
  diagram.DrawPoint(2, 2);
  canvas.Pen.Mode = pmCopy;
  EXPECT_EQ(diagram.Image(), before);
  // The diamond's corners at twice their logical coordinates: (330, 172) and (326, 176).
  EXPECT_EQ(copied.pixel(660, 344), ColorToRgb(clYellow));
  EXPECT_EQ(copied.pixel(652, 352), ColorToRgb(clYellow));
}

}  // namespace
