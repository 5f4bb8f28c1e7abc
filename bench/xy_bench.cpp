// What the XY page costs: one tick while recording (read, erase the cursor, draw the segment and
// the new cursor), and the redraw of a full recording of 8189 segments, alone and within the
// whole repaint of the diagram.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>

#include "BoxLink.h"
#include "Diagram.h"
#include "MainWindow.h"
#include "SimulatedBox.h"
#include "XyPage.h"
#include "XyRecording.h"

namespace {

using namespace std::chrono_literals;

// The main window on the XY page over a simulated box whose clock the benchmark moves.
struct XyPage {
  XyPage() {
    box = std::make_shared<SimulatedBox>([this] { return now; });
    box->Attach();
    link = std::make_unique<BoxLink>(box);
    link->SetMessageSink([](const std::string&, const std::string&) {});
    form = std::make_unique<MainWindow>(*link);
    form->show();
    form->Pages->setCurrentIndex(2);
    QApplication::processEvents();
    form->XyTab->Diagram()->Repaint();
  }

  // A recording of the simulated circle, counted up to the limit.
  void FillRecording() {
    XyRecording& recording = form->Xy();
    recording.Start();
    for (int i = 0; i < XYPointLimit - 1; ++i) {
      const double angle = 2 * std::numbers::pi * i / 1000.0;
      recording.Take({static_cast<std::int32_t>(2000 + 1500 * std::sin(angle)),
                      static_cast<std::int32_t>(2000 + 1500 * std::cos(angle)), 0, 0, 0, 0, 0, 0});
    }
    recording.Stop();
  }
  QPushButton* StartStop() const {
    return form->XyTab->findChild<QPushButton*>(QStringLiteral("startStopButton"));
  }

  std::chrono::nanoseconds now{};
  std::shared_ptr<SimulatedBox> box;
  std::unique_ptr<BoxLink> link;
  std::unique_ptr<MainWindow> form;  // after the link, which it holds
};

void BM_XyTickWhileRecording(benchmark::State& state) {
  XyPage page;
  MainWindow& form = *page.form;
  Acquisition& readings = form.Readings();
  page.StartStop()->click();
  form.XyTab->Diagram()->Repaint();
  for (auto _ : state) {
    page.now += 10ms;  // the fastest pace: the circle moves a few millivolts a tick
    readings.ReadForXy();
    if (!form.Xy().Running()) {  // the limit ended the recording
      state.PauseTiming();
      page.StartStop()->click();
      form.XyTab->Diagram()->Repaint();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_XyTickWhileRecording);

void BM_XyRedraw8189Segments(benchmark::State& state) {
  XyPage page;
  page.FillRecording();
  MainWindow& form = *page.form;
  TDiagram& diagram = *form.XyTab->Diagram();
  for (auto _ : state) diagram.OnPainted(&diagram);
}
BENCHMARK(BM_XyRedraw8189Segments)->Unit(benchmark::kMillisecond);

void BM_XyRepaintWith8189Segments(benchmark::State& state) {
  XyPage page;
  page.FillRecording();
  for (auto _ : state) page.form->XyTab->Diagram()->Repaint();
}
BENCHMARK(BM_XyRepaintWith8189Segments)->Unit(benchmark::kMillisecond);

}  // namespace
