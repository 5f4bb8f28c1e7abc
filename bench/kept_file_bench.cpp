// Opening a long log again: our reader against pandas' read_csv (Debian package python3-pandas)
// reading the same file into memory, in the same run, for a log of 1 hour and of 24 hours at 10 ms
// with all eight channels (360 000 and 8 640 000 rows). The counters say the rows, what the samples
// would take as 16-bit counts, and what the opened file takes beyond them, the pyramid apart.
//
//   kept_file_bench [--benchmark_filter=...]   (the files are made once, in $TMPDIR)
#include <benchmark/benchmark.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "CsvFormat.h"
#include "KeptFile.h"

namespace {

using namespace std::chrono;

// A log as the program writes it, made once per length: the simulated box's kind of signals.
std::string LogOf(int hours) {
  static std::map<int, std::string> made;
  if (const auto known = made.find(hours); known != made.end()) return known->second;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("morlu812-bench-" + std::to_string(hours) + "h.csv"))
          .string();
  const LogRowFormat format({1, 2, 3, 4, 5, 6, 7, 8}, DecimalStyle::Point);
  const std::int64_t rows = std::int64_t{hours} * 360000;
  if (!std::filesystem::exists(path) ||
      std::filesystem::file_size(path) < static_cast<std::uintmax_t>(rows * 70)) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string chunk = format.Header();
    std::mt19937 random(3);
    const system_clock::time_point start = sys_days{2026y / December / 15};
    std::array<std::int32_t, 8> counts{};
    for (std::int64_t row = 0; row < rows; ++row) {
      const double t = row * 0.01;
      counts = {static_cast<std::int32_t>(2000 + 1500 * std::sin(t * 1.2566)),
                static_cast<std::int32_t>(2000 + 1500 * std::cos(t * 1.2566)),
                static_cast<std::int32_t>(std::fmod(t, 4.0) * 1000),
                3000,
                static_cast<std::int32_t>(std::fmod(t, 10.0) * 409.5),
                2500,
                static_cast<std::int32_t>(980 + random() % 41),
                4095};
      format.AppendRow(chunk, start + milliseconds(row * 10), milliseconds(row * 10), counts);
      if (chunk.size() > (1 << 22)) {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        chunk.clear();
      }
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
  return made[hours] = path;
}

void BM_OpenLog(benchmark::State& state) {
  const std::string path = LogOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto begin = steady_clock::now();
    const KeptRead read = ReadKeptFile(QString::fromStdString(path));
    state.SetIterationTime(duration<double>(steady_clock::now() - begin).count());
    if (!read.samples) {
      state.SkipWithError(read.error.toStdString().c_str());
      return;
    }
    const KeptSamples& samples = *read.samples;
    std::size_t pyramid = 0;
    for (const KeptChannel& channel : samples.channels) pyramid += channel.pyramid.Bytes();
    const double counts = static_cast<double>(samples.Rows() * samples.channels.size() * 2);
    state.counters["rows"] = static_cast<double>(samples.Rows());
    state.counters["counts_MB"] = counts / 1e6;
    state.counters["beyond_counts"] = static_cast<double>(samples.Bytes() - pyramid) / counts;
    state.counters["pyramid_MB"] = static_cast<double>(pyramid) / 1e6;
  }
}
BENCHMARK(BM_OpenLog)
    ->Arg(1)
    ->Arg(24)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// The time read_csv itself takes, measured inside Python (its start and the import left out).
void BM_PandasReadCsv(benchmark::State& state) {
  const std::string path = LogOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QProcess python;  // Debian's Python, which python3-pandas is for
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, time, pandas\n"
                                 "begin = time.perf_counter()\n"
                                 "frame = pandas.read_csv(sys.argv[1])\n"
                                 "print(time.perf_counter() - begin, len(frame))\n"),
                  QString::fromStdString(path)});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
      state.SkipWithError("python3 with pandas (Debian package python3-pandas) did not run");
      return;
    }
    const QStringList answer = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char(' '));
    state.SetIterationTime(answer.value(0).toDouble());
    state.counters["rows"] = answer.value(1).toDouble();
  }
}
BENCHMARK(BM_PandasReadCsv)
    ->Arg(1)
    ->Arg(24)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
