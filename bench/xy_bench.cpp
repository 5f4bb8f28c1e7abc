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

#include "Diagram.h"
#include "EzUsbDriverSelection.h"
#include "SimulatedBox.h"
#include "TTimer.h"
#include "XyPage.h"
#include "usb2.h"
#include "usbhard.h"

namespace {

using namespace std::chrono_literals;

// The main window on the XY page over a simulated box whose clock the benchmark moves.
struct XyPage {
  XyPage() {
    box = std::make_shared<SimulatedBox>([this] { return now; });
    box->Attach();
    SetEzUsbDriver(box);
    SetDeviceMessageSink([](const std::string&) {});
    form = std::make_unique<TForm1>();
    form->show();
    form->PageControl1->setCurrentIndex(2);
    QApplication::processEvents();
    form->TabSheet3->xydiagram->Repaint();
  }
  ~XyPage() {
    form.reset();
    SetEzUsbDriver(nullptr);
    SetDeviceMessageSink(nullptr);
  }

  // A recording of the simulated circle, counted up to the limit.
  void FillRecording() {
    for (int i = 0; i < XYPointLimit; ++i) {
      const double angle = 2 * std::numbers::pi * i / 1000.0;
      form->TabSheet3->XYRecords[i][0] = static_cast<std::int32_t>(2000 + 1500 * std::sin(angle));
      form->TabSheet3->XYRecords[i][1] = static_cast<std::int32_t>(2000 + 1500 * std::cos(angle));
    }
    form->TabSheet3->XYCount = XYPointLimit - 1;
  }

  std::chrono::nanoseconds now{};
  std::shared_ptr<SimulatedBox> box;
  std::unique_ptr<TForm1> form;
};

void BM_XyTickWhileRecording(benchmark::State& state) {
  XyPage page;
  TForm1& form = *page.form;
  form.TabSheet3->Button2Click(form.TabSheet3->Button2);
  form.TabSheet3->xydiagram->Repaint();
  for (auto _ : state) {
    page.now += 10ms;  // the fastest pace: the circle moves a few millivolts a tick
    form.TabSheet3->xytimerTimer(form.TabSheet3->xytimer);
    if (form.TabSheet3->Button2->text() == QStringLiteral("&Start")) {  // the limit ended the recording
      state.PauseTiming();
      form.TabSheet3->Button2Click(form.TabSheet3->Button2);
      form.TabSheet3->xydiagram->Repaint();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_XyTickWhileRecording);

void BM_XyRedraw8189Segments(benchmark::State& state) {
  XyPage page;
  page.FillRecording();
  TForm1& form = *page.form;
  for (auto _ : state) form.TabSheet3->xydiagramPainted(form.TabSheet3->xydiagram);
}
BENCHMARK(BM_XyRedraw8189Segments)->Unit(benchmark::kMillisecond);

void BM_XyRepaintWith8189Segments(benchmark::State& state) {
  XyPage page;
  page.FillRecording();
  for (auto _ : state) page.form->TabSheet3->xydiagram->Repaint();
}
BENCHMARK(BM_XyRepaintWith8189Segments)->Unit(benchmark::kMillisecond);

}  // namespace
