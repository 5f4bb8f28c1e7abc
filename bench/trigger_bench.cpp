// A trigger's cost a sample, armed over channel 7's noise with its pre-trigger buffer filling, beside
// the bare loop over the same rows (the floor): what a capture adds to each row of a log or a
// recording. The cost a sample is the difference of the two, divided by the rows.
#include <benchmark/benchmark.h>

#include <vector>

#include "ChannelTable.h"
#include "SimulatedSignals.h"
#include "TriggeredCapture.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRows = 100000;

std::vector<CaptureRow> NoiseRows() {
  SimulatedSignals generators;
  std::vector<CaptureRow> rows(kRows);
  for (int i = 0; i < kRows; ++i) {
    const auto counts = generators.Counts(i * 0.001);
    rows[i].sinceStart = i * 1ms;
    for (int k = 0; k < ChannelCount; ++k) rows[i].values[k] = counts[k];
  }
  return rows;
}

class CountingSink : public CaptureSink {
 public:
  bool Begin(int, const CaptureRow&, int) override { return true; }
  bool Take(const CaptureRow&) override {
    ++rows;
    return true;
  }
  void End(CaptureEnd) override {}
  std::int64_t rows = 0;
};

void BareLoop(benchmark::State& state) {
  const std::vector<CaptureRow> rows = NoiseRows();
  const ChannelTable channels;
  for (auto _ : state) {
    double sum = 0;
    for (const CaptureRow& row : rows) sum += channels.Numbered(7).Volts(row.values);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Armed all along (the level is above the noise), with 100 ms of rows kept before the trigger.
void Armed(benchmark::State& state) {
  const std::vector<CaptureRow> rows = NoiseRows();
  const ChannelTable channels;
  CountingSink sink;
  const auto start = std::get<TriggerCondition>(ParseTriggerCondition("Ch7>1.5 hyst=0.01", channels));
  for (auto _ : state) {
    TriggeredCapture capture(
        {start, 100ms, {}, {}, true},
        [&](int channel, const TChannelValues& values) {
          const Channel& c = channels.Numbered(channel);
          return c.Value(c.Volts(values));
        },
        sink);
    for (const CaptureRow& row : rows) capture.Take(row);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(Armed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
