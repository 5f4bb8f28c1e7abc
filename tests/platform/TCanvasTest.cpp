/*
 * Checks TCanvas pixel by pixel on small in-memory images, along with the colour mapping and the
 * drawing of one TBitmap onto a canvas. A test sets pen, brush or font, draws, and then reads
 * pixels back through the canvas or from the QImage it was given by pointer, so both must see the
 * same memory. Expected positions are worked out from half-open extents: the far end of a line,
 * rectangle or text cell is not painted. The last tests listen to OnChange, whose reports depend
 * on what the canvas has already reported.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <vector>

#include "TBitmap.h"
#include "TCanvas.h"

namespace {

class TCanvasTest : public ::testing::Test {
 protected:
  // A new QImage has undefined pixels, so the white fill must come before any test counts or
  // compares colours.
  TCanvasTest() : image(40, 30, QImage::Format_RGB32), canvas(&image) { image.fill(Qt::white); }

  int CountPixels(TColor color) const {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += canvas.Pixel(x, y) == color;
    return count;
  }

  // Must stay declared before the canvas, which is constructed with its address and destroyed
  // first.
  QImage image;
  TCanvas canvas;
};

TEST_F(TCanvasTest, LineSetsItsFirstPixelButNotItsLast) {
  canvas.Pen.Color = clRed;
  canvas.MoveTo(2, 3);
  canvas.LineTo(12, 3);
  EXPECT_EQ(canvas.Pixel(2, 3), clRed);
  EXPECT_EQ(canvas.Pixel(11, 3), clRed);
  EXPECT_EQ(canvas.Pixel(12, 3), clWhite);
  // Columns 2 to 11, that is 12 - 2 pixels.
  EXPECT_EQ(CountPixels(clRed), 10);
  // The pen still moves to the unpainted end, so a following LineTo starts there and the joint is
  // not left out.
  EXPECT_EQ(canvas.PenPos(), QPoint(12, 3));
}

TEST_F(TCanvasTest, FigureDrawnTwiceInXorRestoresEveryPixel) {
  canvas.Brush.Color = clYellow;
  canvas.Rectangle(5, 5, 30, 20);
  // copy() gives the reference its own pixels; a plain assignment would share them with the image
  // being drawn on.
  const QImage before = image.copy();
  canvas.Pen.Mode = pmXor;
  canvas.Pen.Color = RgbColor(0x5A, 0xC3, 0x0F);
  // XOR undoes itself: a red channel of 0xFF becomes 0xA5 with 0x5A, and 0xFF again the second
  // time. Both passes must therefore hit exactly the same pixels equally often.
  for (int pass = 0; pass < 2; ++pass) {
    canvas.MoveTo(0, 0);
    canvas.LineTo(39, 29);
    canvas.LineTo(0, 29);
    canvas.LineTo(20, 0);
    canvas.LineTo(21, 1);
    if (pass == 0) {
      // Without this check a canvas that drew nothing would pass as well.
      EXPECT_NE(image, before);
    }
  }
  EXPECT_EQ(image, before);
}

TEST_F(TCanvasTest, RectangleCoversColumnsX1ToX2MinusOneAndRowsY1ToY2MinusOne) {
  canvas.Pen.Color = clBlue;
  canvas.Brush.Color = clBlue;
  canvas.Rectangle(3, 4, 10, 8);
  // Pen and brush share one colour, so outline and fill count together: columns 3 to 9 times rows
  // 4 to 7.
  EXPECT_EQ(CountPixels(clBlue), 7 * 4);
  EXPECT_EQ(canvas.Pixel(3, 4), clBlue);
  EXPECT_EQ(canvas.Pixel(9, 7), clBlue);
  EXPECT_EQ(canvas.Pixel(10, 7), clWhite);
  EXPECT_EQ(canvas.Pixel(9, 8), clWhite);
  // A different pen outlines the brush's fill.
  canvas.Pen.Color = clRed;
  canvas.Brush.Color = clLime;
  canvas.Rectangle(20, 10, 25, 14);
  EXPECT_EQ(canvas.Pixel(20, 10), clRed);
  EXPECT_EQ(canvas.Pixel(24, 13), clRed);
  EXPECT_EQ(canvas.Pixel(22, 12), clLime);
}

TEST_F(TCanvasTest, DrawingOutsideTheImageIsClipped) {
  canvas.Brush.Color = clRed;
  canvas.Pen.Color = clRed;
  canvas.Rectangle(-10, -10, 5, 5);
  canvas.MoveTo(-100, 15);
  canvas.LineTo(100, 15);
  // Of the rectangle only columns and rows 0 to 4 are visible, 25 pixels; the line adds the full
  // width of row 15, which the rectangle does not touch.
  EXPECT_EQ(CountPixels(clRed), 25 + 40);
}

struct AlignCase {
  unsigned flags;
  int expectLeft;  // in units: 0 = x, 1 = x - width / 2, 2 = x - width
  int expectTop;   // 0 = y, 1 = y - ascent, 2 = y - height
};

class TextAlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignTest, ReferencePointFollowsTheAlignmentFlags) {
  const auto [flags, horizontal, vertical] = GetParam();
  QImage image(200, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  canvas.Brush.Color = clYellow;
  canvas.SetTextAlign(flags);
  const QString text = QStringLiteral("CH1 in Volt");
  const QFontMetrics metrics(canvas.Font.ToQFont());
  const int width = metrics.horizontalAdvance(text);
  const int height = metrics.ascent() + metrics.descent();
  // Fatal on a mismatch, since the positions below are computed from these two sizes.
  ASSERT_EQ(canvas.TextWidth(text), width);
  ASSERT_EQ(canvas.TextHeight(text), height);
  // The middle of the image, so that the cell can extend to either side and up or down.
  const int x = 100, y = 40;
  // The half is rounded down: a width of 61 puts a centred cell's left edge at 100 - 30 = 70.
  const int left = horizontal == 0 ? x : horizontal == 1 ? x - width / 2 : x - width;
  const int top = vertical == 0 ? y : vertical == 1 ? y - metrics.ascent() : y - height;
  EXPECT_EQ(canvas.TextCell(x, y, text), QRect(left, top, width, height));

  canvas.TextOut(x, y, text);
  // The opaque cell: its corners carry the brush colour, the pixels just outside do not.
  EXPECT_EQ(canvas.Pixel(left, top), clYellow);
  EXPECT_EQ(canvas.Pixel(left + width - 1, top + height - 1), clYellow);
  EXPECT_EQ(canvas.Pixel(left - 1, top), clWhite);
  EXPECT_EQ(canvas.Pixel(left, top - 1), clWhite);
  EXPECT_EQ(canvas.Pixel(left + width, top + height - 1), clWhite);
  EXPECT_EQ(canvas.Pixel(left, top + height), clWhite);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, TextAlignTest,
    ::testing::Values(AlignCase{TA_LEFT | TA_TOP, 0, 0}, AlignCase{TA_CENTER | TA_TOP, 1, 0},
                      AlignCase{TA_RIGHT | TA_TOP, 2, 0}, AlignCase{TA_LEFT | TA_BASELINE, 0, 1},
                      AlignCase{TA_CENTER | TA_BASELINE, 1, 1}, AlignCase{TA_RIGHT | TA_BASELINE, 2, 1},
                      AlignCase{TA_LEFT | TA_BOTTOM, 0, 2}, AlignCase{TA_CENTER | TA_BOTTOM, 1, 2},
                      AlignCase{TA_RIGHT | TA_BOTTOM, 2, 2}));

TEST_F(TCanvasTest, ClearBrushLeavesTheCellTransparent) {
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clBlack;
  canvas.TextOut(2, 2, QStringLiteral("W_"));
  const QRect cell = canvas.TextCell(2, 2, QStringLiteral("W_"));
  // The underscore has no ink at the top of its cell, so this corner shows the background.
  EXPECT_EQ(canvas.Pixel(cell.right(), cell.top()), clWhite);
  EXPECT_LT(CountPixels(clWhite), 40 * 30);  // the glyphs themselves were drawn
}

TEST(TCanvasRotatedText, NinetyDegreesRunsTheCellUpwardFromTheReferencePoint) {
  QImage image(60, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  canvas.Brush.Color = clAqua;
  // In tenths of a degree, counter-clockwise.
  canvas.Font.Orientation = 900;
  const QString text = QStringLiteral("Spannung");
  const int width = canvas.TextWidth(text), height = canvas.TextHeight(text);
  canvas.TextOut(20, 100, text);  // TA_LEFT | TA_TOP: the cell lies right of x and above y
  EXPECT_EQ(canvas.Pixel(20, 99), clAqua);
  // The far corner: the text's height now runs along x and its width along y. With width 50 and
  // height 15 the cell covers columns 20 to 34 and rows 50 to 99.
  EXPECT_EQ(canvas.Pixel(20 + height - 1, 100 - width), clAqua);
  EXPECT_EQ(canvas.Pixel(19, 99), clWhite);
  EXPECT_EQ(canvas.Pixel(20, 100), clWhite);
  EXPECT_EQ(canvas.Pixel(20 + height, 99), clWhite);
}

// The canvas keeps the image's pixel memory from one line to the next; whatever happens to the
// image in between, a line lands in the image as it is then and never in a copy that shares it.
TEST(TCanvasImageTest, LineLandsInTheImageAsItIsNow) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  canvas.Pen.Color = clRed;
  auto line = [&](int y) {
    canvas.MoveTo(0, y);
    canvas.LineTo(40, y);
  };
  line(5);
  const QImage shared = image;  // a copy that shares the pixel memory
  line(10);
  EXPECT_EQ(shared.pixel(3, 10), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(3, 10), qRgb(255, 0, 0));
  // Row 5 was drawn before the copy was made, so both images have it.
  EXPECT_EQ(shared.pixel(3, 5), qRgb(255, 0, 0));

  image = QImage(20, 12, QImage::Format_RGB32);  // replaced behind the canvas's back
  image.fill(Qt::white);
  line(11);
  // The last pixel of the smaller image; the rest of the 40-pixel line is clipped.
  EXPECT_EQ(image.pixel(19, 11), qRgb(255, 0, 0));

  QImage twice(40, 24, QImage::Format_RGB32);
  twice.fill(Qt::white);
  image = twice;
  twice = QImage();
  line(2);                       // takes the memory shared with `twice` until then
  image.setDevicePixelRatio(2);  // now 20 x 12 logical pixels of 2 x 2
  line(4);
  // Logical row 4 covers device rows 8 and 9, and logical column 19 ends at device column 39.
  EXPECT_EQ(image.pixel(39, 9), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(39, 10), qRgb(255, 255, 255));
  // Drawn while the ratio was still 1, so it lies in device row 2.
  EXPECT_EQ(image.pixel(39, 2), qRgb(255, 0, 0));
}

TEST(TColorTest, FixedColoursKeepTheirValueAndSystemColoursFollowThePalette) {
  EXPECT_EQ(ColorToRgb(clRed), qRgb(255, 0, 0));
  // Three different channel values, so that swapped channels would show.
  EXPECT_EQ(ColorToRgb(RgbColor(1, 2, 3)), qRgb(1, 2, 3));
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(10, 20, 30));
  palette.setColor(QPalette::Button, QColor(40, 50, 60));
  EXPECT_EQ(ColorToRgb(clWindow, palette), qRgb(10, 20, 30));
  EXPECT_EQ(ColorToRgb(clBtnFace, palette), qRgb(40, 50, 60));
  // Without a palette argument the application's palette decides.
  EXPECT_EQ(ColorToRgb(clWindow), QApplication::palette().color(QPalette::Base).rgb());
}

TEST(TBitmapTest, DrawCopiesTheBitmapInOnePieceClippedToTheTarget) {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  TBitmap bitmap(8, 6);
  bitmap.Canvas().Brush.Color = clGreen;
  bitmap.Canvas().FillRect({0, 0, 8, 6});
  canvas.Draw(15, 16, bitmap);
  EXPECT_EQ(canvas.Pixel(15, 16), clGreen);
  // The bitmap would reach column 22 and row 21; the image ends at 19 in both directions.
  EXPECT_EQ(canvas.Pixel(19, 19), clGreen);
  EXPECT_EQ(canvas.Pixel(14, 16), clWhite);
  EXPECT_EQ(canvas.Pixel(15, 15), clWhite);
}

}  // namespace

namespace {

TEST(TBitmapTest, DrawReportsOnlyThePartThatChanged) {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  std::vector<QRect> changes;
  canvas.OnChange = [&](const QRect& rect) { changes.push_back(rect); };
  TBitmap bitmap(10, 8);  // white, as the image
  canvas.Draw(5, 5, bitmap);
  EXPECT_TRUE(changes.empty());
  bitmap.Canvas().SetPixel(2, 6, clRed);
  bitmap.Canvas().SetPixel(7, 1, clRed);
  canvas.Draw(5, 5, bitmap);
  // The changed pixels land at (7, 11) and (12, 6); one report gives the rectangle bounding both,
  // corners included.
  EXPECT_EQ(changes, std::vector<QRect>{QRect(QPoint(7, 6), QPoint(12, 11))});
  EXPECT_EQ(canvas.Pixel(7, 11), clRed);
  EXPECT_EQ(canvas.Pixel(12, 6), clRed);
}

TEST(TCanvasChangeTest, ChangesInsideTheReportedBoundsAreReportedAgainOnlyOnceForgotten) {
  QImage image(40, 30, QImage::Format_RGB32);
  TCanvas canvas(&image);
  std::vector<QRect> changes;
  canvas.OnChange = [&](const QRect& rect) { changes.push_back(rect); };
  canvas.Brush.Color = clRed;
  canvas.FillRect({0, 0, 20, 20});
  canvas.MoveTo(2, 2);
  canvas.LineTo(10, 10);  // inside the fill: no new report
  // One row beyond the reported bounds, so the whole rectangle is reported, not just the new row.
  canvas.FillRect({0, 0, 20, 21});
  ASSERT_EQ(changes, (std::vector<QRect>{QRect(0, 0, 20, 20), QRect(0, 0, 20, 21)}));
  canvas.ForgetReported();
  canvas.LineTo(12, 10);
  // The line runs from the pen position (10, 10) to (12, 10); the report is one pixel wider on
  // every side, end point included.
  EXPECT_EQ(changes.back(), QRect(QPoint(9, 9), QPoint(13, 11)));
}

}  // namespace
