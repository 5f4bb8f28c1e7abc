// The real main window over the libusb driver, on a box of the emulated USB bus, for ten seconds:
// once with a box that answers, once with a box that stopped answering while in use (enumerated,
// every request unanswered). Prints the share of the time the user-interface thread spent waiting on
// the box, the longest single request and the longest gap in a 10 ms event-loop tick.
//
//   build/bench/silent_box_run [seconds]      (offscreen unless QT_QPA_PLATFORM says otherwise)

// umockdev's glib headers name a member "signals", which Qt defines as a keyword: they come first.
// clang-format off
#include "EmulatedUsbBus.h"
// clang-format on
#include <QApplication>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "EzUsbDriverSelection.h"
#include "LibUsbDriver.h"
#include "MainWindow.h"
#include "usbhard.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Times every request the program makes, wall clock, as the window waits for it.
class TimedDriver final : public EzUsbDriver {
 public:
  explicit TimedDriver(std::shared_ptr<EzUsbDriver> inner) : inner_(std::move(inner)) {}

  EzUsbHandle Open(const std::string& path) override { return inner_->Open(path); }
  void Close(EzUsbHandle handle) override { inner_->Close(handle); }
  std::uint64_t Arrivals() const override { return inner_->Arrivals(); }
  bool Control(EzUsbHandle handle, std::uint32_t code, const void* in, std::uint32_t inLength, void* out,
               std::uint32_t outLength, std::uint32_t* returned) override {
    const auto start = Clock::now();
    const bool done = inner_->Control(handle, code, in, inLength, out, outLength, returned);
    const Milliseconds took = Clock::now() - start;
    waited += took;
    longest = std::max(longest, took);
    ++requests;
    return done;
  }

  void Reset() {
    waited = longest = Milliseconds{};
    requests = 0;
  }

  Milliseconds waited{}, longest{};
  long requests = 0;

 private:
  std::shared_ptr<EzUsbDriver> inner_;
};

void RunEventLoopFor(Milliseconds span, Milliseconds* longestTickGap = nullptr) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(span.count()), &loop, &QEventLoop::quit);
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  auto last = Clock::now();
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const auto now = Clock::now();
    if (longestTickGap) *longestTickGap = std::max(*longestTickGap, Milliseconds(now - last));
    last = now;
  });
  tick.start(10);
  loop.exec();
}

void Measure(EmulatedUsbBus& bus, bool silent, Milliseconds span) {
  EmulatedUsbBus::Box box = bus.Plug({0x0547, 0x2131});
  auto timed = std::make_shared<TimedDriver>(std::make_shared<LibUsbDriver>(DefaultBoxIds()));
  SetEzUsbDriver(timed);
  DevicePresent = false;
  {
    MainWindow form;
    form.show();
    form.Pages->setCurrentIndex(0);       // the live view runs, and the XY timer always does
    RunEventLoopFor(Milliseconds(1500));  // in use: present, firmware downloaded, readings flowing
    if (silent) box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Ignore);
    timed->Reset();
    Milliseconds longestTickGap{};
    const auto start = Clock::now();
    RunEventLoopFor(span, &longestTickGap);
    const Milliseconds elapsed = Clock::now() - start;
    std::printf(
        "%-9s box: waited %7.1f ms of %7.1f ms (%5.2f %%) in %5ld requests, longest request %6.1f ms, "
        "longest 10 ms tick gap %6.1f ms, status line \"%s\"\n",
        silent ? "silent" : "answering", timed->waited.count(), elapsed.count(),
        100.0 * timed->waited.count() / elapsed.count(), timed->requests, timed->longest.count(),
        longestTickGap.count(), qPrintable(form.StatusLine->accessibleName()));
  }
  SetEzUsbDriver(nullptr);
  bus.Unplug();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  double seconds = 10;
  if (argc > 1) std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), seconds);
  seconds = std::max(seconds, 1.0);
  EmulatedUsbBus bus;                               // before libusb is first set up
  SetDeviceMessageSink([](const std::string&) {});  // no firmware file needed
  for (const bool silent : {false, true}) Measure(bus, silent, Milliseconds(1000 * seconds));
  SetDeviceMessageSink(nullptr);
  return 0;
}
