// The crash-safe writer's cost per row: format a row of eight channels and append it in one write
// on an O_APPEND descriptor, against a bare write of the same bytes to the same kind of file; and
// the formatting alone, without and with unit columns. Both write to tmpfs (/dev/shm), so that the
// disk does not drown the difference.
//
//   build/bench/log_write_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "AppendFile.h"
#include "CsvFormat.h"

namespace {

using namespace std::chrono;

const LogRowFormat kFormat({1, 2, 3, 4, 5, 6, 7, 8}, DecimalStyle::Point);
constexpr std::int32_t kCounts[8] = {2379, 3451, 407, 1000, 83, 2500, 1017, 4095};

std::string TmpfsPath(const char* name) {
  return std::string("/dev/shm/morlu812-bench-") + name + '-' + std::to_string(::getpid());
}

std::string SampleRow() {
  std::string row;
  kFormat.AppendRow(row, system_clock::time_point(sys_days{2026y / December / 15}), milliseconds(86399984),
                    kCounts);
  return row;
}

// The baseline: the same bytes through a bare write(2) on an O_APPEND descriptor.
void BM_BareWrite(benchmark::State& state) {
  const std::string path = TmpfsPath("bare");
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::string row = SampleRow();
  std::int64_t rows = 0;  // state.iterations() stays 0 inside the loop
  for (auto _ : state) {
    if (::write(fd, row.data(), row.size()) != static_cast<ssize_t>(row.size())) state.SkipWithError("write");
    if (++rows % 100000 == 0) static_cast<void>(::ftruncate(fd, 0));
  }
  ::close(fd);
  ::unlink(path.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(row.size()));
}
BENCHMARK(BM_BareWrite);

// What the log does per row: format the time, the seconds and eight volts, then append.
void BM_FormatAndAppend(benchmark::State& state) {
  const std::string path = TmpfsPath("log");
  AppendFile file;
  if (file.Open(path, kFormat.Header()).status != AppendFile::Status::Ok) state.SkipWithError("open");
  std::string row;
  auto utc = system_clock::now();
  milliseconds since{0};
  // Counted here: state.iterations() stays 0 inside the loop.
  std::int64_t rows = 0;
  for (auto _ : state) {
    row.clear();
    kFormat.AppendRow(row, utc, since, kCounts);
    if (file.Append(row).status != AppendFile::Status::Ok) state.SkipWithError("append");
    utc += 10ms;
    since += 10ms;
    // A fresh file now and then keeps tmpfs small; a file emptied under the writer would be repaired.
    if (++rows % 100000 == 0) {
      ::unlink(path.c_str());
      if (file.Open(path, kFormat.Header()).status != AppendFile::Status::Ok) state.SkipWithError("open");
    }
  }
  file.Close();
  ::unlink(path.c_str());
}
BENCHMARK(BM_FormatAndAppend);

// The formatting alone, for where the difference goes.
void BM_FormatOnly(benchmark::State& state) {
  std::string row;
  auto utc = system_clock::now();
  for (auto _ : state) {
    row.clear();
    kFormat.AppendRow(row, utc, milliseconds(12345), kCounts);
    benchmark::DoNotOptimize(row.data());
    utc += 10ms;
  }
}
BENCHMARK(BM_FormatOnly);

// The same with all eight channels in a unit as well: eight more columns, each rounded from a double.
void BM_FormatOnlyWithUnits(benchmark::State& state) {
  std::vector<UnitColumn> units;
  for (int channel = 1; channel <= 8; ++channel)
    units.push_back({channel, "Ch" + std::to_string(channel) + "/°C", 100, -50, 1});
  const LogRowFormat format({1, 2, 3, 4, 5, 6, 7, 8}, DecimalStyle::Point, SecondsPrecision::Milliseconds,
                            units);
  std::string row;
  auto utc = system_clock::now();
  for (auto _ : state) {
    row.clear();
    format.AppendRow(row, utc, milliseconds(12345), kCounts);
    benchmark::DoNotOptimize(row.data());
    utc += 10ms;
  }
}
BENCHMARK(BM_FormatOnlyWithUnits);

}  // namespace

BENCHMARK_MAIN();
