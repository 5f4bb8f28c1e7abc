// One reading set through the simulated box: one 32-byte read and its decoding.
#include <benchmark/benchmark.h>

#include <memory>

#include "BoxLink.h"
#include "SimulatedBox.h"

static void BM_ReadChannels(benchmark::State& state) {
  auto box = std::make_shared<SimulatedBox>();
  box->Attach();
  BoxLink link(box);
  link.DownloadFirmware();  // releases the 8051, so every read runs the converter model
  for (auto _ : state) {
    BoxResult<TChannelValues> values = link.ReadChannels();
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_ReadChannels);

BENCHMARK_MAIN();
