// A real time recording on the event loop: the 10-second row (20 ms interval) over the simulated
// box, with the time page shown, as the program runs it. Prints how many of the nominal 500
// samples were stored and how the stamps were spaced.
//
//   build/bench/time_recording_run [runs]      (offscreen unless QT_QPA_PLATFORM says otherwise)
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BoxLink.h"
#include "MainWindow.h"
#include "SimulatedBox.h"
#include "TimePage.h"
#include "TimeRecording.h"

namespace {

constexpr int kTenSecondRow = 3;
constexpr int kNominalSamples = 500;
constexpr int kInterval = 20;

void RecordOnce(MainWindow& form) {
  form.TimeTab->findChild<QComboBox*>(QStringLiteral("durationList"))->setCurrentIndex(kTenSecondRow);
  form.TimeTab->findChild<QPushButton*>(QStringLiteral("startStopButton"))->click();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!form.Time().Running()) loop.quit();
  });
  poll.start(100);
  loop.exec();

  const int count = form.Time().Count();
  std::uint32_t shortest = UINT32_MAX, longest = 0;
  int late = 0;  // steps more than half an interval late
  for (int i = 1; i < count; ++i) {
    const TimeColumn& times = form.Time().Samples().Times();
    const auto step = static_cast<std::uint32_t>(times.At(i) - times.At(i - 1));
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
    late += step > kInterval * 3 / 2;
  }
  const auto last = static_cast<std::uint32_t>(count > 0 ? form.Time().Samples().Times().At(count - 1) : 0);
  std::printf("stored %d / %d (%.1f %%), last stamp %u ms, steps %u..%u ms, %d late\n", count,
              kNominalSamples, 100.0 * count / kNominalSamples, last, shortest, longest, late);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;

  auto box = std::make_shared<SimulatedBox>();
  box->Attach();
  BoxLink link(box);
  link.SetMessageSink(
      [](const std::string&, const std::string&) {});  // no firmware file needed: the box runs anyway
  {
    MainWindow form(link);
    form.show();
    form.Pages->setCurrentIndex(1);
    for (int run = 0; run < runs; ++run) RecordOnce(form);
  }
  return 0;
}
