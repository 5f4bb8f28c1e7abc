// Text drawn through the canvas gives exactly the pixels of Qt's drawText, numbers put together
// from their glyphs included, at ratio 1 and 2, turned or not, opaque or over a picture; every
// pixel it sets lies in the area it gives back.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include "TCanvas.h"

namespace {

struct TextCase {
  int ratio;
  int orientation;
  TBrushStyle brush;
  bool bold;
  bool italic;
};

class CanvasTextTest : public ::testing::TestWithParam<TextCase> {};

// Stripes of two colours, so that text drawn over them without a cell blends with both.
QImage Striped(int ratio) {
  QImage image(300 * ratio, 200 * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, (x / 3 + y / 5) % 2 ? 0xFF004000 : 0xFFE0E0F0);
  return image;
}

// Draws the text through the canvas and checks that every pixel it changed lies in the logical
// pixels TextOut gives back, which it also reports: a meter erases its last readout by them.
void TextOutCoveringItsPixels(QImage& image, TCanvas& canvas, int x, int y, const QString& text) {
  const QImage before = image.copy();
  QRect reported;
  canvas.OnChange = [&](const QRect& rect) { reported |= rect; };
  const QRect given = canvas.TextOut(x, y, text);
  canvas.OnChange = nullptr;
  canvas.ForgetReported();
  const int ratio = static_cast<int>(image.devicePixelRatio());
  const QRect seen = given & QRect(0, 0, image.width() / ratio, image.height() / ratio);
  EXPECT_TRUE(seen.isEmpty() || reported.contains(seen)) << text.toStdString();
  for (int py = 0; py < image.height(); ++py)
    for (int px = 0; px < image.width(); ++px)
      if (image.pixel(px, py) != before.pixel(px, py)) {
        ASSERT_TRUE(given.contains(px / ratio, py / ratio))
            << text.toStdString() << " at " << px << "," << py;
      }
}

// Qt's drawText at the cell's baseline.
void DrawTextDirectly(QImage& image, const TCanvas& canvas, int x, int y, const QString& text) {
  const QFont font = canvas.Font.ToQFont();
  const QRect cell = canvas.TextCell(0, 0, text);
  QPainter painter(&image);
  painter.setFont(font);
  painter.translate(x, y);
  if (canvas.Font.Orientation != 0) painter.rotate(-canvas.Font.Orientation / 10.0);
  if (canvas.Brush.Style == bsSolid) painter.fillRect(cell, ToQColor(canvas.Brush.Color));
  painter.setPen(ToQColor(canvas.Font.Color));
  painter.drawText(cell.left(), cell.top() + QFontMetrics(font).ascent(), text);
}

TEST_P(CanvasTextTest, TextsGiveThePixelsOfDrawText) {
  const auto [ratio, orientation, brush, bold, italic] = GetParam();
  QImage drawn = Striped(ratio), direct = Striped(ratio);
  TCanvas canvas(&drawn);
  canvas.Font.Name = QStringLiteral("ARIAL");
  canvas.Font.Bold = bold;
  canvas.Font.Italic = italic;
  canvas.Font.Orientation = orientation;
  canvas.Font.Color = clSilver;
  canvas.Brush.Style = brush;
  canvas.Brush.Color = RgbColor(0, 0x40, 0);
  canvas.SetTextAlign(TA_BASELINE | TA_RIGHT);
  const QStringList texts{
      QStringLiteral("  0"),
      QStringLiteral(" 10"),
      QStringLiteral(" 2.0E-0002"),
      QStringLiteral("t in s"),
      QStringLiteral("AVAWToj fj"),
      QStringLiteral("Grüße, Ünïcödé €"),
      QStringLiteral("a\tb"),
      QStringLiteral("zwei\nZeilen"),
      QStringLiteral("ein langer Text mit vielen Wörtern, der nicht umbrochen werden darf"),
      QStringLiteral("jäf"),
      QStringLiteral("W")};
  // Three passes at other places; the last two texts are cut by the image's edges.
  for (int pass = 0; pass < 3; ++pass)
    for (int k = 0; k < texts.size(); ++k) {
      const bool edge = k + 2 >= texts.size();
      const int x = edge ? (k % 2 ? 2 : 296) + pass : 40 + 60 * (k % 4) + pass * 7;
      const int y = edge ? (k % 2 ? 198 : 3) + pass : 30 + 14 * k + pass * 3;
      TextOutCoveringItsPixels(drawn, canvas, x, y, texts[k]);
      DrawTextDirectly(direct, canvas, x, y, texts[k]);
    }
  EXPECT_EQ(drawn, direct);
}

// Numbers are drawn from their characters' glyphs, unshaped: the pixels and widths are still
// drawText's, for new numbers and for numbers seen before, also where they are cut.
TEST_P(CanvasTextTest, NumbersFromTheirGlyphsGiveThePixelsOfDrawText) {
  const auto [ratio, orientation, brush, bold, italic] = GetParam();
  QImage composed = Striped(ratio), direct = Striped(ratio);
  TCanvas canvas(&composed);
  canvas.Font.Bold = bold;
  canvas.Font.Italic = italic;
  canvas.Font.Orientation = orientation;
  canvas.Font.Color = clNavy;
  canvas.Brush.Style = brush;
  canvas.Brush.Color = clSilver;
  canvas.SetTextAlign(TA_CENTER | TA_TOP);
  const QFontMetrics metrics(canvas.Font.ToQFont());
  QStringList numbers{QStringLiteral("-4095"), QStringLiteral("+1,25"), QStringLiteral("0.5"),
                      QStringLiteral(" 7 "),   QStringLiteral("1 000"), QStringLiteral("--,.+")};
  for (int k = 0; k < 120; ++k) numbers << QString::number((k * 7919) % 9000 - 4500);
  for (int pass = 0; pass < 3; ++pass)
    for (int k = 0; k < numbers.size(); ++k) {
      const int x = (k * 37 + pass * 11) % 320 - 10, y = (k * 23 + pass * 5) % 215 - 10;
      TextOutCoveringItsPixels(composed, canvas, x, y, numbers[k]);
      DrawTextDirectly(direct, canvas, x, y, numbers[k]);
      EXPECT_EQ(canvas.TextWidth(numbers[k]), metrics.horizontalAdvance(numbers[k]))
          << numbers[k].toStdString();
    }
  EXPECT_EQ(composed, direct);
}

// One canvas whose face and image change under the same texts, drawn again and again: each width
// is the face's own, and each text's pixels, glyphs reaching beyond the cell included, lie in the
// area given back at the image's ratio.
TEST(CanvasTextMeasures, FollowTheFaceAndTheRatio) {
  QImage flat = Striped(1), sharp = Striped(2);
  TCanvas canvas;
  canvas.Font.Name = QStringLiteral("ARIAL");
  canvas.Brush.Style = bsClear;
  const QStringList texts{QStringLiteral("W"), QStringLiteral("t in s"), QStringLiteral("jäf"),
                          QStringLiteral("fj")};
  struct Step {
    QImage* image;
    int size;
    bool italic;
  };
  for (const Step& step : {Step{&flat, 8, true}, Step{&sharp, 8, true}, Step{&flat, 14, true},
                           Step{&flat, 14, false}, Step{&sharp, 8, true}, Step{&flat, 8, true}}) {
    canvas.SetImage(step.image);
    canvas.Font.Size = step.size;
    canvas.Font.Italic = step.italic;
    const QFontMetrics metrics(canvas.Font.ToQFont());
    for (int pass = 0; pass < 2; ++pass)
      for (const QString& text : texts) {
        EXPECT_EQ(canvas.TextWidth(text), metrics.horizontalAdvance(text)) << text.toStdString();
        TextOutCoveringItsPixels(*step.image, canvas, 150, 100, text);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    RatiosTurnsAndCells, CanvasTextTest,
    ::testing::Values(TextCase{1, 0, bsSolid, false, false}, TextCase{1, 900, bsSolid, false, false},
                      TextCase{1, 0, bsClear, true, false}, TextCase{1, 0, bsSolid, false, true},
                      TextCase{2, 0, bsSolid, false, false}, TextCase{2, 900, bsSolid, true, false},
                      TextCase{2, 900, bsClear, false, false}, TextCase{2, 0, bsSolid, true, true}));

}  // namespace
