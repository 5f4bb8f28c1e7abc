// What the live view's meters cost: one repaint of the main window's meter, and a tick that gives
// eight meters a new value, against a floor of filling and copying an image of the same size.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <memory>

#include "amm.h"

namespace {

std::unique_ptr<TAnal> MainWindowMeter(int channel) {
  auto meter = std::make_unique<TAnal>();
  meter->resize(137, 105);
  meter->setMax(4095);
  meter->setScale(QStringLiteral("0;1;2;3;4"));
  meter->setCaption(QStringLiteral("CH%1 in Volt").arg(channel));
  return meter;
}

void BM_FloorFillAndCopyImage(benchmark::State& state) {
  QImage face(137, 105, QImage::Format_RGB32);
  QImage target(137, 105, QImage::Format_RGB32);
  int shade = 0;
  for (auto _ : state) {
    face.fill(QColor(shade, 0, 0));
    shade = (shade + 1) & 0xFF;
    QPainter painter(&target);
    painter.drawImage(0, 0, face);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_FloorFillAndCopyImage);

void BM_MeterRepaint(benchmark::State& state) {
  auto meter = MainWindowMeter(1);
  int value = 0;
  for (auto _ : state) {
    meter->setValue(value);
    value = (value + 585) % 4096;
  }
}
BENCHMARK(BM_MeterRepaint);

void BM_EightMetersNewValues(benchmark::State& state) {
  std::array<std::unique_ptr<TAnal>, 8> meters;
  for (int i = 0; i < 8; ++i) meters[i] = MainWindowMeter(i + 1);
  int value = 0;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) meters[i]->setValue((value + 512 * i) % 4096);
    value = (value + 37) % 4096;
  }
}
BENCHMARK(BM_EightMetersNewValues);

}  // namespace
