// The canvas on an image of device-pixel ratio 2, and lines whose ends lie at the limits of the
// accepted range.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <random>
#include <vector>

#include "TBitmap.h"
#include "TCanvas.h"

namespace {

constexpr int kFar = 1 << 30;

QImage Blank(int width, int height, int ratio) {
  QImage image(width * ratio, height * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  return image;
}

int CountDevicePixels(const QImage& image, QRgb rgb) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == rgb;
  return count;
}

// Everything that follows the pixel grid (fills, rectangles, plumb and flat lines in either
// direction, single pixels, bitmaps, XOR) covers at ratio 2 exactly the 2 x 2 blocks of the
// pixels it covers at ratio 1.
void DrawGridAlignedScene(TCanvas& c) {
  c.Brush.Color = clYellow;
  c.FillRect({3, 2, 17, 11});
  c.Pen.Color = clBlue;
  c.Brush.Color = clLime;
  c.Rectangle(10, 6, 30, 20);
  c.Pen.Color = clRed;
  c.MoveTo(-5, 4);
  c.LineTo(35, 4);
  c.LineTo(35, 25);
  c.MoveTo(22, 40);
  c.LineTo(22, -3);
  c.MoveTo(26, 28);  // up and left, ending inside: the end block stays clear
  c.LineTo(26, 3);
  c.LineTo(8, 3);
  c.SetPixel(0, 0, clFuchsia);
  c.SetPixel(39, 29, clFuchsia);
  c.Pen.Mode = pmXor;
  c.Pen.Color = RgbColor(0x5A, 0xC3, 0x0F);
  c.Rectangle(5, 5, 25, 15);
  c.MoveTo(0, 12);
  c.LineTo(40, 12);
  TBitmap bitmap(6, 5, PixelRatioOf(c.Image()->devicePixelRatio()));
  bitmap.Canvas().Brush.Color = clTeal;
  bitmap.Canvas().FillRect({0, 0, 6, 5});
  bitmap.Canvas().SetPixel(2, 2, clMaroon);
  c.Draw(36, 27, bitmap);
}

TEST(CanvasAtRatioTwo, GridAlignedDrawingCoversTheBlocksOfItsPixels) {
  QImage single = Blank(40, 30, 1), twice = Blank(40, 30, 2);
  TCanvas one(&single), two(&twice);
  DrawGridAlignedScene(one);
  DrawGridAlignedScene(two);
  QImage expected = single.scaled(80, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  expected.setDevicePixelRatio(2);
  EXPECT_EQ(twice, expected);
}

TEST(CanvasAtRatioTwo, SlopedLineIsTwoDevicePixelsThickAndSteppedAtDeviceResolution) {
  QImage image = Blank(40, 30, 2);
  TCanvas canvas(&image);
  canvas.Pen.Color = clBlack;
  canvas.MoveTo(1, 2);
  canvas.LineTo(31, 9);  // flat: every device column carries a run of two rows
  std::vector<int> firstRows;
  for (int x = 2; x < 62; ++x) {
    std::vector<int> rows;
    for (int y = 0; y < 60; ++y)
      if (image.pixel(x, y) == qRgb(0, 0, 0)) rows.push_back(y);
    ASSERT_EQ(rows.size(), 2u) << "column " << x;
    EXPECT_EQ(rows[1], rows[0] + 1);
    firstRows.push_back(rows[0]);
  }
  EXPECT_EQ(firstRows.front(), 4);
  EXPECT_EQ(CountDevicePixels(image, qRgb(0, 0, 0)), 2 * 60);
  // Stepped at the device resolution: some steps start on an odd row, which a line of doubled
  // logical pixels never does.
  EXPECT_TRUE(std::any_of(firstRows.begin(), firstRows.end(), [](int row) { return row % 2 == 1; }));
}

TEST(CanvasAtRatioTwo, XorFigureSetsEachDevicePixelOnceAndTwiceRestoresTheImage) {
  QImage image = Blank(40, 30, 2);
  TCanvas canvas(&image);
  auto figure = [&] {
    canvas.MoveTo(3, 1);
    canvas.LineTo(38, 27);
    canvas.MoveTo(30, 2);
    canvas.LineTo(4, 20);
    canvas.MoveTo(17, 29);
    canvas.LineTo(19, 0);
  };
  canvas.Pen.Color = clBlack;
  figure();
  QImage copied = image.copy();
  image.fill(Qt::white);
  canvas.Pen.Mode = pmXor;
  canvas.Pen.Color = clWhite;  // white XOR white = black
  figure();
  // Where the lines cross, pixels are toggled by two lines; everywhere else a toggle shows.
  int differing = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) differing += image.pixel(x, y) != copied.pixel(x, y);
  EXPECT_LT(differing, 16);
  canvas.Pen.Color = RgbColor(0x5A, 0xC3, 0x0F);
  const QImage before = image.copy();
  figure();
  EXPECT_NE(image, before);
  figure();
  EXPECT_EQ(image, before);
}

TEST(CanvasAtRatioTwo, TextIsRenderedAtTheDeviceResolution) {
  QImage image = Blank(60, 30, 2);
  TCanvas canvas(&image);
  canvas.Brush.Color = clYellow;
  QRect changed;
  canvas.OnChange = [&](const QRect& rect) { changed = rect; };
  canvas.TextOut(5, 5, QStringLiteral("W8g"));
  const QRect cell = canvas.TextCell(5, 5, QStringLiteral("W8g"));
  // What is reported covers the cell and the ink beyond it: the g's tail reaches a device row
  // below the cell.
  EXPECT_TRUE(changed.contains(cell));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        ASSERT_TRUE(changed.contains(x / 2, y / 2)) << x << "," << y;
      }
  // The opaque cell covers the blocks of its logical pixels ...
  EXPECT_EQ(image.pixel(2 * cell.left(), 2 * cell.top()), qRgb(255, 255, 0));
  EXPECT_EQ(image.pixel(2 * cell.right() + 1, 2 * cell.bottom() + 1), qRgb(255, 255, 0));
  EXPECT_EQ(image.pixel(2 * cell.left() - 1, 2 * cell.top()), qRgb(255, 255, 255));
  // ... and the glyphs are not doubled logical pixels: some 2 x 2 block holds two shades.
  bool mixedBlock = false;
  for (int y = 0; y + 1 < image.height() && !mixedBlock; y += 2)
    for (int x = 0; x + 1 < image.width() && !mixedBlock; x += 2) {
      const QRgb p = image.pixel(x, y);
      mixedBlock = image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
    }
  EXPECT_TRUE(mixedBlock);
}

// Lines from one end of the accepted range to the other show the same pixels as short lines
// through the image with the same slope, at ratio 1 and 2, and report only their visible part.
class CanvasLongLineTest : public ::testing::TestWithParam<int> {};

TEST_P(CanvasLongLineTest, LineBetweenTheLimitsDrawsWhatAShortLineDraws) {
  const int ratio = GetParam();
  QImage far = Blank(40, 30, ratio), near = Blank(40, 30, ratio);
  TCanvas farCanvas(&far), nearCanvas(&near);
  std::vector<QRect> changes;
  farCanvas.OnChange = [&](const QRect& rect) {
    changes.push_back(rect);
    farCanvas.ForgetReported();  // as if its update were done at once: every line reports
  };
  for (TCanvas* c : {&farCanvas, &nearCanvas}) c->Pen.Color = clRed;
  farCanvas.MoveTo(-kFar, -kFar);
  farCanvas.LineTo(kFar, kFar);
  nearCanvas.MoveTo(-1, -1);
  nearCanvas.LineTo(50, 50);
  farCanvas.MoveTo(kFar, 7);
  farCanvas.LineTo(-kFar, 7);
  nearCanvas.MoveTo(50, 7);
  nearCanvas.LineTo(-1, 7);
  farCanvas.MoveTo(kFar, kFar / 2 + 14);  // slope 1/2 through (0, 14), drawn leftwards
  farCanvas.LineTo(-kFar, -kFar / 2 + 14);
  nearCanvas.MoveTo(60, 44);
  nearCanvas.LineTo(-2, 13);
  EXPECT_EQ(far, near);
  EXPECT_LT(CountDevicePixels(far, qRgb(255, 255, 255)), 40 * 30 * ratio * ratio);
  const QRect whole(0, 0, 40, 30);
  EXPECT_EQ(changes, (std::vector<QRect>{whole, QRect(0, 6, 40, 3), whole}));
}

INSTANTIATE_TEST_SUITE_P(Ratios, CanvasLongLineTest, ::testing::Values(1, 2));

// Lines cut by the image's edge are stepped through clipping windows, lines inside it by pointer
// steps, plumb and flat ones filled as rectangles, lines beside it not at all: all give the
// pixels of the same line drawn whole in a larger image, at ratio 1 and 2, in copy and XOR mode,
// with thin and wide pens.
struct CutCase {
  int ratio;
  TPenMode mode;
  int penWidth;
};

class CanvasCutLineTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CanvasCutLineTest, CutLineShowsThePixelsOfTheWholeLine) {
  const auto [ratio, mode, penWidth] = GetParam();
  constexpr int kMargin = 10;
  QImage cut = Blank(40, 30, ratio), whole = Blank(40 + 2 * kMargin, 30 + 2 * kMargin, ratio);
  TCanvas cutCanvas(&cut), wholeCanvas(&whole);
  std::mt19937 random(ratio * 10 + mode);
  std::uniform_int_distribution<int> x(-kMargin + 1, 40 + kMargin - 2), y(-kMargin + 1, 30 + kMargin - 2),
      channel(0, 255);
  for (int n = 0; n < 600; ++n) {
    int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    if (n % 5 == 0) y2 = y1;                                 // flat
    if (n % 5 == 1) x2 = x1;                                 // plumb
    if (n % 5 == 2) x2 = x1 + (x2 % 4), y2 = y1 + (y2 % 3);  // a few pixels long
    const TColor color = RgbColor(channel(random), channel(random), channel(random));
    for (TCanvas* c : {&cutCanvas, &wholeCanvas}) {
      c->Pen.Mode = mode;
      c->Pen.Width = penWidth;
      c->Pen.Color = color;
    }
    cutCanvas.MoveTo(x1, y1);
    cutCanvas.LineTo(x2, y2);
    wholeCanvas.MoveTo(x1 + kMargin, y1 + kMargin);
    wholeCanvas.LineTo(x2 + kMargin, y2 + kMargin);
  }
  QImage inner = whole.copy(kMargin * ratio, kMargin * ratio, 40 * ratio, 30 * ratio);
  inner.setDevicePixelRatio(ratio);
  EXPECT_EQ(cut, inner);
  EXPECT_LT(CountDevicePixels(cut, qRgb(255, 255, 255)), 40 * 30 * ratio * ratio / 2);
}

INSTANTIATE_TEST_SUITE_P(RatiosModesAndPens, CanvasCutLineTest,
                         ::testing::Values(CutCase{1, pmCopy, 1}, CutCase{1, pmXor, 1}, CutCase{2, pmCopy, 1},
                                           CutCase{2, pmXor, 1}, CutCase{3, pmXor, 1}, CutCase{1, pmCopy, 3},
                                           CutCase{1, pmXor, 4}, CutCase{2, pmCopy, 5}));

}  // namespace
