// The measurements table's update: every channel's statistics (RangeStatistics) and period
// (PeriodOf) over a run of rows of a log at 10 ms of the simulated box's eight signals, 1 hour and
// 24 hours long (360 000 and 8 640 000 rows), the runs drawn at random as shares of the file (the
// same shares for both, so that a day's runs are 24 times as long), and over the whole file; the
// plain loop over the same samples (least, greatest, sum and sum of squares, each channel) over the
// whole day, in the same run. The counters: median_us of the updates, times_1h (24 h ÷ 1 h) and,
// for the plain loop, times_update (the loop ÷ the update over the whole day).
//
//   statistics_bench --benchmark_min_time=2s
//   statistics_bench --benchmark_filter=Statistics   without the periods
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "PeriodOf.h"
#include "RangeStatistics.h"
#include "Readings.h"
#include "SampleStore.h"
#include "SimulatedSignals.h"

namespace {

using namespace std::chrono;

const SampleStore& LogOf(int hours) {
  static std::map<int, SampleStore> made;
  if (const auto known = made.find(hours); known != made.end()) return known->second;
  SampleStore store(ChannelCount);
  SimulatedSignals signals;
  const std::size_t rows = static_cast<std::size_t>(hours) * 360000;
  for (std::size_t k = 0; k < ChannelCount; ++k) store.MutableValues(k).Reserve(rows);
  store.MutableTimes().Reserve(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    const auto ms = static_cast<std::int64_t>(row) * 10;
    const auto counts = signals.Counts(ms / 1000.0);
    store.MutableTimes().Append(ms);
    for (std::size_t k = 0; k < ChannelCount; ++k) store.MutableValues(k).AppendThousandths(counts[k]);
  }
  store.Finish(4);
  return made.emplace(hours, std::move(store)).first->second;
}

double Median(std::vector<double> seconds) {
  if (seconds.empty()) return 0;
  std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2),
                   seconds.end());
  return seconds[seconds.size() / 2];
}

// By what, hours and whether over the whole file.
std::map<std::tuple<std::string, int, bool>, double> medians;

void Keep(benchmark::State& state, const std::string& what, int hours, bool whole, double median) {
  state.counters["median_us"] = median * 1e6;
  medians[{what, hours, whole}] = median;
  if (hours != 1)
    if (const auto hour = medians.find({what, 1, whole}); hour != medians.end() && hour->second > 0)
      state.counters["times_1h"] = median / hour->second;
}

// state.range(0): hours; range(1): 1 for the whole file, 0 for random runs; with periods or not.
void Update(benchmark::State& state, bool periods) {
  const int hours = static_cast<int>(state.range(0));
  const bool whole = state.range(1) != 0;
  const SampleStore& store = LogOf(hours);
  std::mt19937 random(39);
  std::uniform_real_distribution<double> share(0, 1);
  std::vector<double> seconds;
  double checksum = 0;
  for (auto _ : state) {
    std::size_t first = 0, last = store.Rows();
    if (!whole) {
      const double a = share(random), b = share(random);
      first = static_cast<std::size_t>(std::min(a, b) * static_cast<double>(store.Rows()));
      last =
          std::max(first + 1, static_cast<std::size_t>(std::max(a, b) * static_cast<double>(store.Rows())));
    }
    const auto begin = steady_clock::now();
    for (std::size_t k = 0; k < store.Columns(); ++k) {
      const RangeStatistics statistics = StatisticsOf(store, k, first, last);
      checksum += statistics.mean + statistics.deviation;
      if (periods)
        if (const auto period = PeriodOf(store, k, first, last)) checksum += period->seconds;
    }
    seconds.push_back(duration<double>(steady_clock::now() - begin).count());
  }
  benchmark::DoNotOptimize(checksum);
  Keep(state, periods ? "update" : "statistics", hours, whole, Median(seconds));
}

void PlainLoop(benchmark::State& state) {
  const SampleStore& store = LogOf(24);
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto begin = steady_clock::now();
    for (std::size_t k = 0; k < store.Columns(); ++k) {
      const auto& values = store.Values(k).Thousandths();
      std::int16_t least = values[0], greatest = values[0];
      std::int64_t sum = 0, squares = 0;
      for (const std::int16_t value : values) {
        least = std::min(least, value);
        greatest = std::max(greatest, value);
        sum += value;
        squares += std::int64_t{value} * value;
      }
      benchmark::DoNotOptimize(least);
      benchmark::DoNotOptimize(greatest);
      benchmark::DoNotOptimize(sum);
      benchmark::DoNotOptimize(squares);
    }
    seconds.push_back(duration<double>(steady_clock::now() - begin).count());
  }
  const double median = Median(seconds);
  state.counters["median_us"] = median * 1e6;
  for (const std::string what : {"update", "statistics"})
    if (const auto ours = medians.find({what, 24, true}); ours != medians.end() && ours->second > 0)
      state.counters["times_" + what] = median / ours->second;
}

void Statistics(benchmark::State& state) {
  Update(state, false);
}
void StatisticsAndPeriods(benchmark::State& state) {
  Update(state, true);
}

BENCHMARK(Statistics)->ArgsProduct({{1, 24}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(StatisticsAndPeriods)->ArgsProduct({{1, 24}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
