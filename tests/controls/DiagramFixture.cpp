/*
 * Reads back what a diagram has drawn, by scanning pixels for an exact colour or by comparing a
 * text's cell with a reference drawing. The text check draws twice off screen: first to find which
 * pixels the cell covers, then in the diagram's own colours to get the expected ones. Both
 * drawings and the text measurements use one canvas setup, so sizes and pixels agree.
 */
#include "DiagramFixture.h"

namespace {

TCanvas DiagramFontCanvas(QImage* image) {
  TCanvas canvas(image);
  canvas.Font.Name = QStringLiteral("ARIAL");
  return canvas;
}

// Stays a null rectangle if no pixel differs, which ShowsText reports as a failure.
QRect BoundsOfPixelsOtherThan(const QImage& image, QRgb background) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

}  // namespace

std::vector<int> ColumnsIn(TDiagram& diagram, int row, TColor color) {
  std::vector<int> columns;
  for (int x = 0; x < diagram.Width(); ++x)
    if (diagram.Canvas()->Pixel(x, row) == color) columns.push_back(x);
  return columns;
}

std::vector<int> RowsIn(TDiagram& diagram, int column, TColor color) {
  std::vector<int> rows;
  for (int y = 0; y < diagram.Height(); ++y)
    if (diagram.Canvas()->Pixel(column, y) == color) rows.push_back(y);
  return rows;
}

::testing::AssertionResult ShowsText(TDiagram& diagram, int x, int y, unsigned align, const QString& text,
                                     int orientation, int fromColumn) {
  const QImage& shown = diagram.Image();
  const QRgb background = ColorToRgb(diagram.Color());

  // Where the cell lies: draw it in a colour of its own on a blank image.
  QImage probe(shown.size(), QImage::Format_RGB32);
  probe.fill(background);
  TCanvas locate = DiagramFontCanvas(&probe);
  locate.Font.Orientation = orientation;
  // The cell colour must differ from the background, or the scan for the cell's bounds would miss
  // its blank parts.
  locate.Brush.Color = diagram.Color() == clFuchsia ? clAqua : clFuchsia;
  locate.SetTextAlign(align);
  locate.TextOut(x, y, text);
  QRect cell = BoundsOfPixelsOtherThan(probe, background);
  // A cell over columns 300 to 340 with fromColumn 320 is compared from 320 to 340; with 341 it is
  // empty and fails instead of matching nothing.
  cell.setLeft(std::max(cell.left(), fromColumn));
  if (cell.isEmpty()) return ::testing::AssertionFailure() << "'" << text.toStdString() << "' has no cell";

  QImage expected(shown.size(), QImage::Format_RGB32);
  expected.fill(background);
  TCanvas reference = DiagramFontCanvas(&expected);
  reference.Font.Orientation = orientation;
  reference.Font.Color = diagram.ColorText();
  reference.Brush.Color = diagram.Color();
  reference.SetTextAlign(align);
  reference.TextOut(x, y, text);

  if (shown.copy(cell) == expected.copy(cell)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "'" << text.toStdString() << "' at (" << x << ", " << y
                                       << ") is not what the diagram shows in its cell";
}

int TextHeightW() {
  // Measuring needs the font but no pixels, so a null image will do.
  QImage none;
  return DiagramFontCanvas(&none).TextHeight(QStringLiteral("W"));
}

int TextWidthW() {
  return TextWidthOf(QStringLiteral("W"));
}

int TextWidthOf(const QString& text) {
  QImage none;
  return DiagramFontCanvas(&none).TextWidth(text);
}
