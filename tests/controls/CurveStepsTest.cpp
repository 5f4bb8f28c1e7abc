// A recording drawn step by step: the repaint sets the pixels that drawing each step as its sample
// came set, with each curve in a colour of its own where they cross, zoomed in or not.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "CurveView.h"
#include "Diagram.h"

namespace {

// Two channels a row, a row every 0.25 s; the view asks nothing else of them.
class TwoChannels : public SampleRows {
 public:
  std::vector<std::pair<double, double>> values;
  std::size_t Rows() const override { return values.size(); }
  double XOf(std::size_t row) const override { return 0.25 * static_cast<double>(row); }
  std::size_t FirstAtOrAfter(double x) const override {
    std::size_t row = 0;
    while (row < Rows() && XOf(row) < x) ++row;
    return row;
  }
  std::size_t Nearest(double) const override { return 0; }
  double Value(std::size_t channel, std::size_t row) const override {
    return channel == 0 ? values[row].first : values[row].second;
  }
  bool GapBetween(std::size_t, std::size_t) const override { return false; }
};

TEST(CurveSteps, ARepaintSetsThePixelsOfTheCurvesGrownSampleBySample) {
  // Both channels jump at every step and meet at samples, where the steep lines of two steps of
  // two channels share pixels, whose colour the order of the lines decides.
  TwoChannels rows;
  for (int row = 0; row < 40; ++row) rows.values.emplace_back((row * 7 % 11) * 0.35, (row * 5 % 13) * 0.3);

  for (const bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed" : "whole");
    TDiagram diagram;
    diagram.resize(630, 372);
    diagram.setXmax(10);
    diagram.setYmax(4);
    if (zoomed) diagram.ShowXRange(3.1, 6.6);
    CurveView view(diagram, CurveDrawing::Steps);
    view.SetRows(&rows);
    Curve first, second;
    first.Colour = clRed;
    second.Channel = 1;
    second.Colour = clAqua;
    view.SetCurves({first, second});

    diagram.Repaint();
    for (std::size_t row = 1; row < rows.Rows(); ++row) view.DrawStep(row);
    const QImage grown = diagram.Image().copy();

    diagram.OnPainted = [&](QObject*) { view.Draw(); };
    diagram.Repaint();
    EXPECT_EQ(diagram.Image(), grown);
  }
}

}  // namespace
