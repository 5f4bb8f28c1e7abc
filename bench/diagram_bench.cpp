// What a full repaint of a diagram costs with a whole recording redrawn in OnPainted, at the
// designed size and at full HD: the time diagram with eight curves of 1500 samples (8 x 1499
// DrawLine calls) and the XY diagram with a full recording (8189 segments). The same data
// replotted by QCustomPlot, and drawn by a bare QPainter on a QImage (the floor), for comparison.
// Also the 24-hour recording redrawn against the 1-second axis, whose lines run up to 10^8
// pixels beyond the image.
//
// Reading the curves: a zoom step and a pan step over the whole time recording against QCustomPlot
// replotting the same ranges, and a cursor step (its overlay moved by one sample and brought to
// the window) against a full repaint brought to the window.
//
// Everything draws at the screen's pixel ratio: run once as is and once with QT_SCALE_FACTOR=2
// for a high-resolution screen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "Diagram.h"
#include "DiagramCursor.h"
#include "qcustomplot.h"

namespace {

constexpr int kChannels = 8;
constexpr int kTimeSamples = 1500;  // the 10 s recording: one sample every 6.67 ms
constexpr double kTimeSpan = 10;    // s
constexpr int kXyPoints = 8190;     // a full XY recording
constexpr TColor kBackground = 16384;
constexpr std::array<TColor, kChannels> kCurveColors{clRed,     clLime,  clYellow, clAqua,
                                                     clFuchsia, clWhite, clSilver, RgbColor(255, 128, 0)};

// Eight signals in volts as the simulated box delivers them.
double Signal(int channel, double t, std::mt19937& noise) {
  const double phase = 2 * std::numbers::pi * 0.2 * t;
  switch (channel) {
    case 0: return 2.0 + 1.5 * std::sin(phase);
    case 1: return 2.0 + 1.5 * std::cos(phase);
    case 2: return 4.0 - std::fabs(std::fmod(t, 4.0) - 2.0) * 2.0;
    case 3: return std::fmod(t, 2.0) < 1.0 ? 1.0 : 3.0;
    case 4: return std::fmod(t, 10.0) * 0.4095;
    case 5: return 2.5;
    case 6: return 1.0 + std::uniform_real_distribution<double>(-0.02, 0.02)(noise);
    default: return 4.095;
  }
}

struct Curves {
  std::vector<double> t;
  std::array<std::vector<double>, kChannels> v;
};

const Curves& TimeRecording() {
  static const Curves curves = [] {
    Curves c;
    std::mt19937 noise(7);
    for (int i = 0; i < kTimeSamples; ++i) {
      const double t = kTimeSpan * i / kTimeSamples;
      c.t.push_back(t);
      for (int k = 0; k < kChannels; ++k) c.v[k].push_back(Signal(k, t, noise));
    }
    return c;
  }();
  return curves;
}

// Channel 1 against channel 2, sampled every 10 ms, with a slow drift so that the loops differ.
const std::array<std::vector<double>, 2>& XyRecording() {
  static const std::array<std::vector<double>, 2> points = [] {
    std::array<std::vector<double>, 2> p;
    for (int i = 0; i < kXyPoints; ++i) {
      const double t = 0.01 * i;
      p[0].push_back(2.0 + 1.5 * std::sin(2 * std::numbers::pi * 0.2 * t));
      p[1].push_back(2.0 + 1.5 * std::cos(2 * std::numbers::pi * 0.23 * t));
    }
    return p;
  }();
  return points;
}

void SetUpLikeTheMainWindow(TDiagram& diagram, int width, int height, double xmax) {
  diagram.resize(width, height);
  diagram.setColor(kBackground);
  diagram.setColorGrid(clGray);
  diagram.setColorText(clSilver);
  diagram.setXmax(xmax);
  diagram.setYmax(4);
}

// The time page's redraw of the time recording, its times stretched by `stretch`, against a time
// axis up to `xmax`: all ticked channels of one step before the next step.
void RepaintTimeCurves(benchmark::State& state, double xmax, double stretch) {
  TDiagram diagram;
  SetUpLikeTheMainWindow(diagram, state.range(0), state.range(1), xmax);
  const Curves& c = TimeRecording();
  diagram.OnPainted = [&](QObject*) {
    for (int i = 1; i < kTimeSamples; ++i)
      for (int k = 0; k < kChannels; ++k) {
        diagram.setColorLine(kCurveColors[k]);
        diagram.DrawLine(stretch * c.t[i - 1], c.v[k][i - 1], stretch * c.t[i], c.v[k][i]);
      }
  };
  for (auto _ : state) diagram.Repaint();
  benchmark::DoNotOptimize(diagram.Image().constBits());
  state.SetLabel(QStringLiteral("ratio %1").arg(diagram.PixelRatio()).toStdString());
}

void BM_TimeDiagramRepaint(benchmark::State& state) {
  RepaintTimeCurves(state, kTimeSpan, 1);
}

// A 24-hour recording (1500 samples, one every 57.6 s) after "  1 Sekunde" was chosen: the time
// axis runs from 0 to 1 s, so all but the first segment lie far right of the image.
void BM_TimeDiagram24HoursOn1sAxis(benchmark::State& state) {
  RepaintTimeCurves(state, 1, 86400 / kTimeSpan);
}

void BM_XyDiagramRepaint(benchmark::State& state) {
  TDiagram diagram;
  SetUpLikeTheMainWindow(diagram, state.range(0), state.range(1), 4);
  const auto& p = XyRecording();
  diagram.OnPainted = [&](QObject*) {
    for (int i = 1; i < kXyPoints; ++i) {
      diagram.setColorLine(clGreen);
      diagram.DrawLine(p[0][i - 1], p[1][i - 1], p[0][i], p[1][i]);
    }
  };
  for (auto _ : state) diagram.Repaint();
  benchmark::DoNotOptimize(diagram.Image().constBits());
}

// The chart alone: background, grid, 22 labels and the two captions.
void BM_EmptyDiagramRepaint(benchmark::State& state) {
  TDiagram diagram;
  SetUpLikeTheMainWindow(diagram, state.range(0), state.range(1), kTimeSpan);
  for (auto _ : state) diagram.Repaint();
  benchmark::DoNotOptimize(diagram.Image().constBits());
}

// QCustomPlot at the same size in its fastest setting (no antialiasing, adaptive sampling of dense
// graphs left on), replotting into its paint buffer.
void SetUpPlot(QCustomPlot& plot, int width, int height, double xmax) {
  plot.resize(width, height);
  plot.setViewport(plot.rect());  // a hidden widget gets no resize event
  plot.setNotAntialiasedElements(QCP::aeAll);
  plot.setBackground(QBrush(ToQColor(kBackground)));
  plot.xAxis->setRange(0, xmax);
  plot.yAxis->setRange(0, 4);
  plot.xAxis->setLabel(QStringLiteral("t in s"));
  plot.yAxis->setLabel(QStringLiteral("U in V"));
}

void BM_TimeQCustomPlotReplot(benchmark::State& state) {
  QCustomPlot plot;
  SetUpPlot(plot, state.range(0), state.range(1), kTimeSpan);
  const Curves& c = TimeRecording();
  const QVector<double> t(c.t.begin(), c.t.end());
  for (int k = 0; k < kChannels; ++k) {
    QCPGraph* graph = plot.addGraph();
    graph->setPen(QPen(ToQColor(kCurveColors[k])));
    graph->setData(t, QVector<double>(c.v[k].begin(), c.v[k].end()), true);
  }
  for (auto _ : state) plot.replot(QCustomPlot::rpImmediateRefresh);
}

void BM_XyQCustomPlotReplot(benchmark::State& state) {
  QCustomPlot plot;
  SetUpPlot(plot, state.range(0), state.range(1), 4);
  const auto& p = XyRecording();
  auto* curve = new QCPCurve(plot.xAxis, plot.yAxis);
  curve->setPen(QPen(ToQColor(clGreen)));
  curve->setData(QVector<double>(p[0].begin(), p[0].end()), QVector<double>(p[1].begin(), p[1].end()));
  for (auto _ : state) plot.replot(QCustomPlot::rpImmediateRefresh);
}

// The floor: the polylines, mapped to pixels beforehand, drawn by a bare QPainter (1-pixel
// cosmetic pen, no antialiasing) onto an image that is cleared first, as any repaint must.
QPolygon ToPixels(const std::vector<double>& x, const std::vector<double>& y, double xmax, int w, int h) {
  QPolygon polygon;
  for (size_t i = 0; i < x.size(); ++i)
    polygon << QPoint(60 + static_cast<int>(std::nearbyint((w - 90) * x[i] / xmax)),
                      h - 50 - static_cast<int>(std::nearbyint((h - 80) * y[i] / 4)));
  return polygon;
}

void DrawFloor(benchmark::State& state, const std::vector<QPolygon>& lines, const std::vector<QColor>& colors,
               bool clear) {
  // At the screen's ratio, as the controls' images are.
  const qreal ratio = qGuiApp->devicePixelRatio();
  QImage image(QSize(state.range(0), state.range(1)) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(ToQColor(kBackground));
  for (auto _ : state) {
    if (clear) image.fill(ToQColor(kBackground));
    QPainter painter(&image);
    for (size_t k = 0; k < lines.size(); ++k) {
      painter.setPen(colors[k]);
      painter.drawPolyline(lines[k]);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void TimeFloor(benchmark::State& state, bool clear) {
  const Curves& c = TimeRecording();
  std::vector<QPolygon> lines;
  std::vector<QColor> colors;
  for (int k = 0; k < kChannels; ++k) {
    lines.push_back(ToPixels(c.t, c.v[k], kTimeSpan, state.range(0), state.range(1)));
    colors.push_back(ToQColor(kCurveColors[k]));
  }
  DrawFloor(state, lines, colors, clear);
}

void XyFloor(benchmark::State& state, bool clear) {
  const auto& p = XyRecording();
  DrawFloor(state, {ToPixels(p[0], p[1], 4, state.range(0), state.range(1))}, {ToQColor(clGreen)}, clear);
}

void BM_TimeQPainterFloor(benchmark::State& state) {
  TimeFloor(state, true);
}
void BM_TimeQPainterLinesOnly(benchmark::State& state) {
  TimeFloor(state, false);
}
void BM_XyQPainterFloor(benchmark::State& state) {
  XyFloor(state, true);
}
void BM_XyQPainterLinesOnly(benchmark::State& state) {
  XyFloor(state, false);
}

// The two ranges a step goes between: halving about the middle (zoom), a tenth to the right (pan).
constexpr std::array<std::array<double, 2>, 2> kZoomRanges{{{2.5, 7.5}, {3.75, 6.25}}};
constexpr std::array<std::array<double, 2>, 2> kPanRanges{{{2.5, 7.5}, {3.0, 8.0}}};

// The time page's redraw over a zoomed axis: only the steps that reach into the shown range.
void DrawShownSteps(TDiagram& diagram, const Curves& c) {
  const auto first = std::upper_bound(c.t.begin(), c.t.end(), diagram.ShownXmin());
  const auto last = std::lower_bound(c.t.begin(), c.t.end(), diagram.ShownXmax());
  const int from = int(std::max(first - c.t.begin() - 1, std::ptrdiff_t{0}));
  const int to = int(std::min(last - c.t.begin() + 1, std::ptrdiff_t{kTimeSamples}));
  for (int i = from + 1; i < to; ++i)
    for (int k = 0; k < kChannels; ++k) {
      diagram.setColorLine(kCurveColors[k]);
      diagram.DrawLine(c.t[i - 1], c.v[k][i - 1], c.t[i], c.v[k][i]);
    }
}

void ViewSteps(benchmark::State& state, const std::array<std::array<double, 2>, 2>& ranges) {
  TDiagram diagram;
  SetUpLikeTheMainWindow(diagram, state.range(0), state.range(1), kTimeSpan);
  const Curves& c = TimeRecording();
  diagram.OnPainted = [&](QObject*) { DrawShownSteps(diagram, c); };
  int step = 0;
  for (auto _ : state) {
    const auto& range = ranges[step++ % 2];
    diagram.ShowXRange(range[0], range[1]);
  }
  benchmark::DoNotOptimize(diagram.Image().constBits());
}

void BM_TimeZoomStep(benchmark::State& state) {
  ViewSteps(state, kZoomRanges);
}
void BM_TimePanStep(benchmark::State& state) {
  ViewSteps(state, kPanRanges);
}

void QCustomPlotSteps(benchmark::State& state, const std::array<std::array<double, 2>, 2>& ranges) {
  QCustomPlot plot;
  SetUpPlot(plot, state.range(0), state.range(1), kTimeSpan);
  const Curves& c = TimeRecording();
  const QVector<double> t(c.t.begin(), c.t.end());
  for (int k = 0; k < kChannels; ++k) {
    QCPGraph* graph = plot.addGraph();
    graph->setPen(QPen(ToQColor(kCurveColors[k])));
    graph->setData(t, QVector<double>(c.v[k].begin(), c.v[k].end()), true);
  }
  int step = 0;
  for (auto _ : state) {
    const auto& range = ranges[step++ % 2];
    plot.xAxis->setRange(range[0], range[1]);
    plot.replot(QCustomPlot::rpImmediateRefresh);
  }
}

void BM_TimeQCustomPlotZoomStep(benchmark::State& state) {
  QCustomPlotSteps(state, kZoomRanges);
}
void BM_TimeQCustomPlotPanStep(benchmark::State& state) {
  QCustomPlotSteps(state, kPanRanges);
}

// The cursor over the time recording: the sample nearest to a column and its eight values.
class BenchCursorSource : public CursorSource {
 public:
  explicit BenchCursorSource(const TDiagram& diagram) : diagram_(diagram) {}
  int Count() const override { return kTimeSamples; }
  int NearestTo(QPoint) const override { return 0; }
  CursorReadout ReadoutAt(int index) const override {
    const Curves& c = TimeRecording();
    CursorReadout readout;
    const int column = diagram_.MapX(c.t[index]);
    readout.Mark = QPoint(column, 0);
    readout.Texts.push_back({QStringLiteral("t = %1 s").arg(c.t[index], 0, 'f', 3), clSilver});
    for (int k = 0; k < kChannels; ++k) {
      readout.Texts.push_back(
          {QStringLiteral("Ch%1 = %2 V").arg(k + 1).arg(c.v[k][index], 0, 'f', 3), kCurveColors[k]});
      readout.Dots.push_back({QPoint(column, diagram_.MapY(c.v[k][index])), kCurveColors[k]});
    }
    return readout;
  }

 private:
  const TDiagram& diagram_;
};

// The diagram with the whole recording and a cursor, shown on the offscreen platform: the event
// loop paints what was updated into the window's backing store (whose flush there copies nothing).
struct TimeDiagramWithCursor {
  explicit TimeDiagramWithCursor(benchmark::State& state) : source(diagram), cursor(diagram, source) {
    SetUpLikeTheMainWindow(diagram, state.range(0), state.range(1), kTimeSpan);
    diagram.OnPainted = [this](QObject*) { DrawShownSteps(diagram, TimeRecording()); };
    diagram.show();
    QCoreApplication::processEvents();
  }
  TDiagram diagram;
  BenchCursorSource source;
  DiagramCursor cursor;
};

// The face and all curves painted anew and brought to the window.
void BM_TimeRepaintShown(benchmark::State& state) {
  TimeDiagramWithCursor shown(state);
  shown.cursor.SetIndex(700);
  for (auto _ : state) {
    shown.diagram.Repaint();
    QCoreApplication::processEvents();
  }
}

// The cursor moved to the next sample, and the areas it left and entered brought to the window.
void BM_TimeCursorStep(benchmark::State& state) {
  TimeDiagramWithCursor shown(state);
  int step = 0;
  for (auto _ : state) {
    shown.cursor.SetIndex(700 + step++ % 2);
    QCoreApplication::processEvents();
  }
}

// The floor of any change on the window: one pixel of the diagram updated and brought to it.
void BM_OnePixelToScreen(benchmark::State& state) {
  TimeDiagramWithCursor shown(state);
  for (auto _ : state) {
    shown.diagram.update(QRect(0, 0, 1, 1));
    QCoreApplication::processEvents();
  }
}

// The cursor's own work for a step: the readout taken and laid out, without the paint.
void BM_TimeCursorStepUnpainted(benchmark::State& state) {
  TimeDiagramWithCursor shown(state);
  int step = 0;
  for (auto _ : state) shown.cursor.SetIndex(700 + step++ % 2);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({630, 372})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_EmptyDiagramRepaint)->Apply(Sizes);
BENCHMARK(BM_TimeDiagramRepaint)->Apply(Sizes);
BENCHMARK(BM_TimeQCustomPlotReplot)->Apply(Sizes);
BENCHMARK(BM_TimeDiagram24HoursOn1sAxis)->Apply(Sizes);
BENCHMARK(BM_TimeQPainterFloor)->Apply(Sizes);
BENCHMARK(BM_TimeQPainterLinesOnly)->Apply(Sizes);
BENCHMARK(BM_XyDiagramRepaint)->Apply(Sizes);
BENCHMARK(BM_XyQCustomPlotReplot)->Apply(Sizes);
BENCHMARK(BM_XyQPainterFloor)->Apply(Sizes);
BENCHMARK(BM_XyQPainterLinesOnly)->Apply(Sizes);
BENCHMARK(BM_TimeZoomStep)->Apply(Sizes);
BENCHMARK(BM_TimeQCustomPlotZoomStep)->Apply(Sizes);
BENCHMARK(BM_TimePanStep)->Apply(Sizes);
BENCHMARK(BM_TimeQCustomPlotPanStep)->Apply(Sizes);
BENCHMARK(BM_TimeRepaintShown)->Apply(Sizes);
BENCHMARK(BM_TimeCursorStep)->Apply(Sizes);
BENCHMARK(BM_TimeCursorStepUnpainted)->Apply(Sizes);
BENCHMARK(BM_OnePixelToScreen)->Apply(Sizes);

}  // namespace
