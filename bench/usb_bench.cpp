// One reading set through the libusb box on a box of the emulated USB bus (libusb down to the
// usbdevfs requests, which umockdev's worker thread answers), beside the same through the simulated
// box, in one run.
#include <benchmark/benchmark.h>

#include <memory>

#include "BoxLink.h"
#include "EmulatedUsbBus.h"
#include "SimulatedBox.h"
#include "UsbBox.h"

namespace {

// Made before libusb is first set up, kept until the run ends.
std::unique_ptr<EmulatedUsbBus>& BusSlot() {
  static std::unique_ptr<EmulatedUsbBus> bus;
  return bus;
}

EmulatedUsbBus& Bus() {
  if (!BusSlot()) BusSlot() = std::make_unique<EmulatedUsbBus>();
  return *BusSlot();
}

void MeasureReadChannels(benchmark::State& state, std::shared_ptr<Box> box) {
  BoxLink link(std::move(box));
  link.DownloadFirmware();
  for (auto _ : state) {
    BoxResult<TChannelValues> values = link.ReadChannels();
    benchmark::DoNotOptimize(values);
  }
}

void BM_ReadChannels_LibUsbEmulatedBus(benchmark::State& state) {
  Bus().Plug({0x0547, 0x2131});
  MeasureReadChannels(state, std::make_shared<UsbBox>(DefaultBoxIds()));
  Bus().Unplug();
}
BENCHMARK(BM_ReadChannels_LibUsbEmulatedBus);

void BM_ReadChannels_SimulatedBox(benchmark::State& state) {
  auto box = std::make_shared<SimulatedBox>();
  box->Attach();
  MeasureReadChannels(state, box);
}
BENCHMARK(BM_ReadChannels_SimulatedBox);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  BusSlot().reset();
  return 0;
}
