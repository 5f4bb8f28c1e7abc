// One reading set through the libusb driver on a box of the emulated USB bus (libusb down to the
// usbdevfs requests, which umockdev's worker thread answers), beside the same through the simulated
// box, in one run.
#include <benchmark/benchmark.h>

#include <memory>

#include "EmulatedUsbBus.h"
#include "EzUsbDriverSelection.h"
#include "LibUsbDriver.h"
#include "SimulatedBox.h"
#include "usbhard.h"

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

void MeasureReadChannels(benchmark::State& state, std::shared_ptr<EzUsbDriver> driver) {
  SetEzUsbDriver(driver);
  DownloadFirmware();
  TChannelValues values;
  for (auto _ : state) {
    ReadChannels(values);
    benchmark::DoNotOptimize(values);
  }
  SetEzUsbDriver(nullptr);
}

void BM_ReadChannels_LibUsbEmulatedBus(benchmark::State& state) {
  Bus().Plug({0x0547, 0x2131});
  MeasureReadChannels(state, std::make_shared<LibUsbDriver>(DefaultBoxIds()));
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
