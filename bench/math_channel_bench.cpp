// What a math channel costs a row: the log's row of eight volts and their units formatted without and
// with math channels (the difference is the cost, to be kept within 2 µs a row at 1 ms), and the
// channel table's values of a reading, which the live view asks, without and with them.
//
//   build/bench/math_channel_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "ChannelTable.h"
#include "CsvFormat.h"
#include "MathColumns.h"

namespace {

using namespace std::chrono;

constexpr std::int32_t kCounts[8] = {2379, 3451, 407, 1000, 83, 2500, 1017, 4095};

ChannelUnitTable Units() {
  ChannelUnitTable units;
  units[0] = {QStringLiteral("Vorlauf"), QStringLiteral("°C"), 100, 0};
  units[1] = {QStringLiteral("Rücklauf"), QStringLiteral("°C"), 100, 0};
  return units;
}

// Argument 0: none; 1: the difference of two temperatures; 4: that, a power from it, a chained one
// and one with functions and a condition.
std::vector<MathChannel> Math(int count) {
  const std::vector<MathChannel> all = {
      {QStringLiteral("Spreizung"), QStringLiteral("K"), QStringLiteral("Vorlauf − Rücklauf")},
      {QStringLiteral("Leistung"), QStringLiteral("kW"), QStringLiteral("Spreizung * 4.19 * Ch3")},
      {QStringLiteral("Effektiv"), QStringLiteral("V"), QStringLiteral("sqrt((Ch4^2 + Ch5^2 + Ch6^2) / 3)")},
      {QStringLiteral("Grenze"), QString(), QStringLiteral("if(max(Ch7, Ch8) > 3, 1, 0) + abs(sin(Ch7))")},
  };
  return {all.begin(), all.begin() + count};
}

void BM_LogRow(benchmark::State& state) {
  ChannelTable table(Units());
  table.SetMathChannels(Math(static_cast<int>(state.range(0))));
  const LogRowFormat format({1, 2, 3, 4, 5, 6, 7, 8}, DecimalStyle::Point, SecondsPrecision::Milliseconds,
                            UnitColumns(table, {1, 2, 3, 4, 5, 6, 7, 8}), MathColumnsOf(table));
  std::string row;
  auto utc = system_clock::now();
  std::int32_t step = 0;
  for (auto _ : state) {
    row.clear();
    std::int32_t counts[8];
    for (int k = 0; k < 8; ++k) counts[k] = kCounts[k] + (step & 7);  // values that move
    format.AppendRow(row, utc, milliseconds(12345), counts);
    benchmark::DoNotOptimize(row.data());
    utc += 1ms;
    ++step;
  }
}
BENCHMARK(BM_LogRow)->Arg(0)->Arg(1)->Arg(4);

void BM_TableValues(benchmark::State& state) {
  ChannelTable table(Units());
  table.SetMathChannels(Math(static_cast<int>(state.range(0))));
  std::vector<double> values;
  TChannelValues counts{};
  std::int32_t step = 0;
  for (auto _ : state) {
    for (int k = 0; k < 8; ++k) counts[static_cast<std::size_t>(k)] = kCounts[k] + (step & 7);
    table.Values(counts, values);
    benchmark::DoNotOptimize(values.data());
    ++step;
  }
}
BENCHMARK(BM_TableValues)->Arg(0)->Arg(1)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
