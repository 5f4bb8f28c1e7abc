// The curves of a file opened again, drawn column by column from the channels' least and greatest
// (CurveView's columns).
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "ChannelPen.h"
#include "CurveView.h"
#include "Diagram.h"
#include "OpenedFile.h"

namespace {

// Rows of a channel that swing between two values from row to row, so that each column of the
// diagram holds both.
void AppendSwing(OpenedFile& samples, double low, double high, int rows) {
  SampleColumn values;
  for (int row = 0; row < rows; ++row) values.AppendThousandths(std::llround((row % 2 ? high : low) * 1000));
  samples.AddChannel({QStringLiteral("Ch%1").arg(samples.channels.size() + 1), QStringLiteral("V")}, values);
}

// Rows that swing from row to row within [low, low + 1], the level stepping between two after
// each `block` rows, so that neighbouring columns cover other rows and the lines joining them show.
void AppendSteppingSwing(OpenedFile& samples, double low, double step, int block, int rows) {
  SampleColumn values;
  for (int row = 0; row < rows; ++row) {
    const double level = low + ((row / block) % 2 ? step : 0.0);
    values.AppendThousandths(std::llround((level + (row % 2 ? 1.0 : 0.0)) * 1000));
  }
  samples.AddChannel({QStringLiteral("Ch%1").arg(samples.channels.size() + 1), QStringLiteral("V")}, values);
}

// A diagram at the designed size over `rows` rows and 0 to 5 V, and its picture of a drawing.
struct RowsDiagram {
  TDiagram view;
  explicit RowsDiagram(int rows) {
    view.resize(630, 372);
    view.setXmax(rows - 1);
    view.setYmax(5);
  }
  template <class Draw>
  QImage Drawn(Draw draw) {
    view.OnPainted = [&](QObject*) { draw(); };
    view.Repaint();
    return view.Image().copy();
  }
};

// Every channel of the file as a curve, channel k in colours[k].
void DrawCurves(TDiagram& diagram, const OpenedFile& samples, std::span<const TColor> colours) {
  CurveView view(diagram, CurveDrawing::Columns);
  view.SetRows(&samples);
  std::vector<Curve> curves(samples.channels.size());
  for (std::size_t c = 0; c < curves.size(); ++c) {
    curves[c].Channel = c;
    curves[c].Colour = colours[c];
  }
  view.SetCurves(std::move(curves));
  view.Draw();
}

OpenedFile OnlyChannel(const OpenedFile& samples, std::size_t channel) {
  OpenedFile only;
  only.kind = samples.kind;
  only.MutableTimes() = samples.Times();
  only.AddChannel(samples.channels[channel], samples.Values(channel));
  only.Finish();
  return only;
}

// A line that the channels drawn after it cover in every row of a column is left out there: the
// picture is what drawing the channels one by one gives, and a channel that reaches beyond the
// others still shows.
TEST(FileCurves, LinesHiddenByLaterChannelsLeaveThePictureAsDrawnChannelByChannel) {
  constexpr int kRows = 20000;
  OpenedFile samples;
  samples.kind = FileKind::XyCsv;         // no times: the rows are the axis
  AppendSwing(samples, 1.0, 3.0, kRows);  // hidden by the two after it together
  AppendSwing(samples, 0.5, 4.5, kRows);  // reaches above the last channel: shows there
  AppendSwing(samples, 0.0, 2.0, kRows);
  AppendSwing(samples, 1.5, 4.0, kRows);
  samples.Finish();

  RowsDiagram diagram(kRows);
  const QImage together = diagram.Drawn([&] { DrawCurves(diagram.view, samples, DefaultChannelPens); });
  const QImage oneByOne = diagram.Drawn([&] {
    for (std::size_t c = 0; c < samples.channels.size(); ++c)
      DrawCurves(diagram.view, OnlyChannel(samples, c), std::span(DefaultChannelPens).subspan(c, 1));
  });
  EXPECT_EQ(together, oneByOne);

  const int column = diagram.view.MapX(kRows / 2.0);
  const auto shows = [&](double volts, std::size_t channel) {
    return together.pixel(column, diagram.view.MapY(volts)) == ToQColor(DefaultChannelPens[channel]).rgb();
  };
  EXPECT_TRUE(shows(4.3, 1));  // channel 2 above the last channel
  EXPECT_TRUE(shows(3.0, 3));  // the last channel over all
  EXPECT_TRUE(shows(0.2, 2));  // channel 3 below it
}

// A line joining two columns is left out only where the columns' own lines set its pixels: the
// picture is what drawing every channel with all its joins gives.
TEST(FileCurves, JoinsLeftOutOnlyWhereTheColumnsLinesSetTheirPixels) {
  constexpr int kRows = 20000;  // about 36 a column
  OpenedFile samples;
  samples.kind = FileKind::XyCsv;
  AppendSwing(samples, 2.0, 3.0, kRows);              // the same rows in every column
  AppendSteppingSwing(samples, 0.2, 3.5, 90, kRows);  // a step every few columns
  AppendSteppingSwing(samples, 1.0, 1.5, 37, kRows);  // a step in most columns, onto the others
  samples.Finish();

  RowsDiagram diagram(kRows);
  const int columns = diagram.view.MapX(kRows - 1) - diagram.view.MapX(0);
  const std::vector<std::size_t> bounds = ColumnRows(samples, 0, kRows - 1, columns);
  const QImage together = diagram.Drawn([&] { DrawCurves(diagram.view, samples, DefaultChannelPens); });
  const QImage withEveryJoin = diagram.Drawn([&] {
    for (std::size_t c = 0; c < samples.channels.size(); ++c) {
      DrawCurves(diagram.view, OnlyChannel(samples, c), std::span(DefaultChannelPens).subspan(c, 1));
      const SampleColumn& values = samples.Values(c);
      for (std::size_t k = 1; k + 1 < bounds.size(); ++k)
        if (bounds[k - 1] < bounds[k] && bounds[k] < bounds[k + 1])
          diagram.view.DrawLine(bounds[k] - 1.0, values.At(bounds[k] - 1), bounds[k], values.At(bounds[k]));
    }
  });
  EXPECT_EQ(together, withEveryJoin);
}

}  // namespace
