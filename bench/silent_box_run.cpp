// The real main window over the libusb box, on a box of the emulated USB bus, for ten seconds:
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
#include <type_traits>

#include "BoxLink.h"
#include "MainWindow.h"
#include "UsbBox.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Times every request the program makes, wall clock, as the window waits for it.
class TimedBox final : public Box {
 public:
  explicit TimedBox(std::shared_ptr<Box> inner) : inner_(std::move(inner)) {}

  BoxResult<TDeviceDescriptor> Descriptor() override {
    return Timed([&] { return inner_->Descriptor(); });
  }
  BoxStatus WriteByte(std::uint16_t address, std::uint8_t value) override {
    return Timed([&] { return inner_->WriteByte(address, value); });
  }
  BoxStatus ReadMemory(std::uint16_t address, std::span<std::uint8_t> bytes) override {
    return Timed([&] { return inner_->ReadMemory(address, bytes); });
  }
  BoxStatus Download(std::uint16_t address, std::span<const std::uint8_t> image) override {
    return Timed([&] { return inner_->Download(address, image); });
  }
  BoxResult<std::int32_t> LastError() override {
    return Timed([&] { return inner_->LastError(); });
  }
  std::uint64_t Arrivals() const override { return inner_->Arrivals(); }

  void Reset() {
    waited = longest = Milliseconds{};
    requests = 0;
  }

  Milliseconds waited{}, longest{};
  long requests = 0;

 private:
  template <typename Request>
  std::invoke_result_t<Request> Timed(Request request) {
    const auto start = Clock::now();
    auto result = request();
    const Milliseconds took = Clock::now() - start;
    waited += took;
    longest = std::max(longest, took);
    ++requests;
    return result;
  }

  std::shared_ptr<Box> inner_;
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
  auto timed = std::make_shared<TimedBox>(std::make_shared<UsbBox>(DefaultBoxIds()));
  BoxLink link(timed);
  link.SetMessageSink([](const std::string&, const std::string&) {});  // no firmware file needed
  {
    MainWindow form(link);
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
  bus.Unplug();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  double seconds = 10;
  if (argc > 1) std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), seconds);
  seconds = std::max(seconds, 1.0);
  EmulatedUsbBus bus;  // before libusb is first set up
  for (const bool silent : {false, true}) Measure(bus, silent, Milliseconds(1000 * seconds));
  return 0;
}
