// What the live view's meters cost: one repaint of the main window's meter, and a tick that gives
// eight meters a new value, against a floor of filling and copying an image of the same size.
#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <array>
#include <memory>

#include "AnalogMeter.h"
#include "TCanvas.h"

namespace {

std::unique_ptr<AnalogMeter> MainWindowMeter(int channel) {
  auto meter = std::make_unique<AnalogMeter>();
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
  std::array<std::unique_ptr<AnalogMeter>, 8> meters;
  for (int i = 0; i < 8; ++i) meters[i] = MainWindowMeter(i + 1);
  int value = 0;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) meters[i]->setValue((value + 512 * i) % 4096);
    value = (value + 37) % 4096;
  }
}
BENCHMARK(BM_EightMetersNewValues);

// A readout that is a new number at every reading, as the meter draws it, against drawing it
// with Qt's drawText in an opaque cell (what the canvas did for a text seen for the first time).
int NextReadout(int& k) {
  k = (k + 1) % 4096;
  return (k * 7919) % 4096;
}

void BM_ReadoutNewNumber(benchmark::State& state) {
  QImage face(137, 105, QImage::Format_RGB32);
  face.fill(Qt::white);
  TCanvas canvas(&face);
  canvas.Brush.Color = clInactiveCaption;
  canvas.SetTextAlign(TA_CENTER | TA_TOP);
  int k = 0;
  for (auto _ : state) canvas.TextOut(68, 87, QString::number(NextReadout(k)));
}
BENCHMARK(BM_ReadoutNewNumber);

void BM_ReadoutNewNumberWithDrawText(benchmark::State& state) {
  QImage face(137, 105, QImage::Format_RGB32);
  face.fill(Qt::white);
  const QFont font = TFont().ToQFont();
  const QFontMetrics metrics(font);
  int k = 0;
  for (auto _ : state) {
    const QString text = QString::number(NextReadout(k));
    const int width = metrics.horizontalAdvance(text);
    QPainter painter(&face);
    painter.setFont(font);
    painter.fillRect(QRect(68 - width / 2, 87, width, metrics.ascent() + metrics.descent()), Qt::gray);
    painter.drawText(68 - width / 2, 87 + metrics.ascent(), text);
  }
}
BENCHMARK(BM_ReadoutNewNumberWithDrawText);

}  // namespace
