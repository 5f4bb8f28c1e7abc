// One reading set through the simulated box: open, one 32-byte read, close and decode.
#include <benchmark/benchmark.h>

#include <memory>

#include "EzUsbDriverSelection.h"
#include "SimulatedBox.h"
#include "usbhard.h"

static void BM_ReadChannels(benchmark::State& state) {
  auto box = std::make_shared<SimulatedBox>();
  box->Attach();
  SetEzUsbDriver(box);
  DownloadFirmware();  // releases the 8051, so every read runs the converter model
  TChannelValues values;
  for (auto _ : state) {
    ReadChannels(values);
    benchmark::DoNotOptimize(values);
  }
  SetEzUsbDriver(nullptr);
}
BENCHMARK(BM_ReadChannels);

BENCHMARK_MAIN();
