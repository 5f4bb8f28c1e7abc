// The live view's work per reading, counted in instructions: the overview's eight meters and eight
// bars, as the overview page sets them up, shown on the offscreen platform and given the simulated
// box's readings at the live view's pace (simulated time, 20 ms a reading), each reading followed
// by the window's paint. Counting instructions instead of timing keeps an A/B comparison of a few
// microseconds a reading clear of the other load on the machine.
//
//   valgrind --tool=callgrind --collect-atstart=no build/bench/live_view_readings [readings] [warm-up]
//   [paced]
//
// counts only the measured readings (default 1500, 30 s of readings, after 1500 of warm-up, so that
// what is kept between readings has settled); the total divided by the readings is the cost of
// one. The readings follow each other at once, or with "paced" every 20 ms from a timer, as in the
// program (the caches are then cold at each reading). Run without valgrind, it prints the processor
// time the measured readings took in user space: set against their instruction count, the
// instructions this machine runs per second of a core on this work.
#include <sys/resource.h>

#include <QApplication>
#include <QFrame>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AnalogMeter.h"
#include "CachedProgressBar.h"
#include "SimulatedSignals.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

// The process's processor time so far, in seconds; callgrind counts user-space instructions only.
struct ProcessorTime {
  double user, system;
};
ProcessorTime Used() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int readings = argc > 1 ? std::atoi(argv[1]) : 1500;
  const int warmUp = argc > 2 ? std::atoi(argv[2]) : 1500;
  const bool paced = argc > 3 && std::strcmp(argv[3], "paced") == 0;

  QWidget window;
  window.resize(633, 445);
  std::array<AnalogMeter*, ChannelCount> meters{};
  std::array<CachedProgressBar*, ChannelCount> bars{};
  for (int channel = 0; channel < ChannelCount; ++channel) {
    auto* panel = new QFrame(&window);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(20 + (channel % 4) * 150, 108 + (channel / 4) * 148, 145, 129);
    auto* meter = new AnalogMeter(panel);
    meter->setGeometry(4, 4, 137, 105);
    meter->setMax(FullScaleCount);
    meter->setScale(QStringLiteral("0;1;2;3;4"));
    meter->setCaption(QStringLiteral("CH%1 in Volt").arg(channel + 1));
    meters[channel] = meter;
    auto* bar = new CachedProgressBar(panel);
    bar->setGeometry(4, 112, 137, 13);
    bar->setRange(0, FullScaleCount);
    bar->setValue(0);
    bar->setTextVisible(false);
    bars[channel] = bar;
  }
  window.show();
  QApplication::processEvents();

  SimulatedSignals generators;
  const auto read = [&](int reading) {
    const std::array<int, ChannelCount> counts = generators.Counts(reading * 0.020);
    for (int channel = 0; channel < ChannelCount; ++channel) {
      meters[channel]->setValue(counts[channel]);
      bars[channel]->SetPosition(std::clamp(counts[channel], 0, FullScaleCount));
    }
  };
  for (int reading = 0; reading < warmUp; ++reading) {
    read(reading);
    QApplication::processEvents();
  }
  const ProcessorTime start = Used();
  CALLGRIND_TOGGLE_COLLECT;
  if (paced) {
    // Each reading from a 20 ms timer and painted by the event loop, as in the program.
    QTimer timer;
    int reading = warmUp;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (reading == warmUp + readings) return QApplication::quit();
      read(reading++);
    });
    timer.start(20);
    QApplication::exec();
  } else {
    for (int reading = warmUp; reading < warmUp + readings; ++reading) {
      read(reading);
      QApplication::processEvents();
    }
  }
  CALLGRIND_TOGGLE_COLLECT;
  const ProcessorTime end = Used();
  const double user = end.user - start.user, system = end.system - start.system;
  std::printf(
      "%d readings after %d of warm-up: %.3f s of processor time in user space (%.1f us a reading), "
      "%.3f s in the kernel\n",
      readings, warmUp, user, 1e6 * user / readings, system);
  return 0;
}
