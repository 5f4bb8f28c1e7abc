// Opening a long log again: our reader against pandas' read_csv (Debian package python3-pandas)
// reading the same file into memory, in the same run, for a log of 1 hour and of 24 hours at 10 ms
// with all eight channels (360 000 and 8 640 000 rows). The counters say the rows, what the samples
// would take as 16-bit counts, and what the opened file takes beyond them, the pyramid apart.
//
// Looking through it: a zoom step (the whole file and its middle half in turn, as a wheel notch
// goes) and a pan step (half the file moved by a tenth of that, as a drag goes) on the file page's
// diagram at 1920 x 1080, shown on the offscreen screen: the new range, the curves drawn from the
// pyramids and the image brought to the window. Against QCustomPlot (built when its Qt 6 package
// libqcustomplot-dev is installed) replotting the same samples, eight QCPGraphs with adaptive
// sampling, for the same ranges. The second argument is the hours the steps are taken over: 0 for
// the whole file, 1 for the first hour of the 24-hour file (the 1-hour file's steps, over as many
// rows per column, in a file 24 times as long). Each step's median is kept: QCustomPlot's rows say
// how many times ours it takes (times_ours), our 24-hour rows how many times ours on the 1-hour
// file (times_1h).
//
//   kept_file_bench [--benchmark_filter=...]   (the files are made once, in $TMPDIR)
//   kept_file_bench --benchmark_filter=Step/1/   the steps on the 1-hour file only
//   kept_file_bench --benchmark_filter=Step        the steps on both (QCustomPlot holds 1.1 GB for 24 h)
//   kept_file_bench --benchmark_filter='File(Pan|Zoom)Step(WithTable)?/1/'   with the measurements table
//   MORLU812_BENCH_50M=1 kept_file_bench --benchmark_filter=Fifty   50 million rows (a 4.2 GB log)
//   taskset -c 0 kept_file_bench --benchmark_filter=OpenLog     the reading on one core (or 0-1: two)
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ChannelPen.h"
#include "CsvFormat.h"
#include "Diagram.h"
#include "FileAxes.h"
#include "FilePage.h"
#include "MeasurementsTable.h"
#include "OpenFileAgain.h"
#ifdef MORLU812_QCUSTOMPLOT
#include "qcustomplot.h"
#endif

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
    const FileRead read = OpenFileAgain(QString::fromStdString(path));
    state.SetIterationTime(duration<double>(steady_clock::now() - begin).count());
    if (!read.file) {
      state.SkipWithError(read.error.toStdString().c_str());
      return;
    }
    const OpenedFile& samples = *read.file;
    std::size_t pyramid = 0;
    for (std::size_t c = 0; c < samples.Columns(); ++c) pyramid += samples.Pyramid(c).Bytes();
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

// The size of LabPlot's import benchmark, 50 million rows of eight channels: 139 hours at 10 ms,
// 4.2 GB of log, made only when MORLU812_BENCH_50M is set.
void BM_OpenFiftyMillionRows(benchmark::State& state) {
  if (qEnvironmentVariableIsEmpty("MORLU812_BENCH_50M")) {
    state.SkipWithError("set MORLU812_BENCH_50M=1 to make and read the 4.2 GB log");
    return;
  }
  BM_OpenLog(state);
}
BENCHMARK(BM_OpenFiftyMillionRows)
    ->Arg(139)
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

// The file page with a log open, its diagram 1920 x 1080 on the offscreen screen; made once per
// length and kept for the steps that follow. Never destroyed: the widgets would outlive the
// application, which main ends before the statics.
FilePage& PageWith(int hours) {
  static auto& pages = *new std::map<int, std::unique_ptr<FilePage>>;
  std::unique_ptr<FilePage>& page = pages[hours];
  if (page) return *page;
  static auto& channels = *new ChannelTable;
  page = std::make_unique<FilePage>(channels);
  page->show();
  page->resize(1920, 1080);
  QCoreApplication::processEvents();
  page->resize(1920, 1080 + page->height() - page->Diagram()->height());
  page->Open(QString::fromStdString(LogOf(hours)));
  while (page->Reading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  QCoreApplication::processEvents();
  return *page;
}

// The page with the log of state.range(0) hours open, or none when the log could not be read
// (the benchmark then skipped with that).
FilePage* ReadPage(benchmark::State& state) {
  FilePage& page = PageWith(static_cast<int>(state.range(0)));
  if (page.Samples()) return &page;
  state.SkipWithError("the log could not be read");
  return nullptr;
}

enum class Step { Zoom, Pan };

// The two ranges a step goes between, as shares of the whole axis.
std::array<std::array<double, 2>, 2> Ranges(Step step) {
  if (step == Step::Zoom) return {{{0, 1}, {0.25, 0.75}}};
  return {{{0.25, 0.75}, {0.3, 0.8}}};
}

// Each step's time, and their median once the benchmark has run.
struct StepTimes {
  std::vector<double> seconds;
  double Median() {
    if (seconds.empty()) return 0;
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    return seconds[seconds.size() / 2];
  }
};
// The medians of the steps over whole files, by step, maker (ours or not) and hours.
std::map<std::tuple<Step, bool, int>, double> medians;

// Runs the steps between the two ranges, each timed on its own, and gives their median (also as
// median_ms). The ranges are shares of `length`, from the file's start.
template <class ShowRange>
double StepMedian(benchmark::State& state, Step step, double length, ShowRange&& show) {
  const auto ranges = Ranges(step);
  StepTimes times;
  int k = 0;
  for (auto _ : state) {
    const auto& range = ranges[k++ % 2];
    const auto begin = steady_clock::now();
    show(range[0] * length, range[1] * length);
    const double seconds = duration<double>(steady_clock::now() - begin).count();
    state.SetIterationTime(seconds);
    times.seconds.push_back(seconds);
  }
  const double median = times.Median();
  state.counters["median_ms"] = median * 1e3;
  return median;
}

// The steps' median as StepMedian, kept, and compared with the 1-hour file's and with ours.
template <class ShowRange>
void TimeSteps(benchmark::State& state, Step step, bool ours, double length, ShowRange&& show) {
  const int hours = static_cast<int>(state.range(0));
  const double median = StepMedian(state, step, length, std::forward<ShowRange>(show));
  if (state.range(1) != 0) {
    // Over the 1-hour file's ranges.
    if (const auto hour = medians.find({step, true, 1}); hour != medians.end() && hour->second > 0)
      state.counters["times_1h"] = median / hour->second;
    return;
  }
  medians[{step, ours, hours}] = median;
  if (ours && hours != 1)
    if (const auto hour = medians.find({step, true, 1}); hour != medians.end() && hour->second > 0)
      state.counters["times_1h"] = median / hour->second;
  if (!ours)
    if (const auto ourStep = medians.find({step, true, hours});
        ourStep != medians.end() && ourStep->second > 0)
      state.counters["times_ours"] = median / ourStep->second;
}

void FileSteps(benchmark::State& state, Step step) {
  FilePage* const read = ReadPage(state);
  if (!read) return;
  FilePage& page = *read;
  TDiagram& diagram = *page.Diagram();
  const double length =
      state.range(1) != 0 ? FileAxisLength(*PageWith(1).Samples()) : FileAxisLength(*page.Samples());
  TimeSteps(state, step, true, length, [&](double from, double to) {
    diagram.ShowXRange(from, to);
    QCoreApplication::processEvents();
  });
  state.SetLabel(std::to_string(diagram.width()) + " x " + std::to_string(diagram.height()));
}

// The same steps with the measurements table shown under the diagram (each step's figures worked
// out anew at the repaint): times_without, how many times the step without it they take.
void FileStepsWithTable(benchmark::State& state, Step step) {
  FilePage* const read = ReadPage(state);
  if (!read) return;
  FilePage& page = *read;
  const int hours = static_cast<int>(state.range(0));
  TDiagram& diagram = *page.Diagram();
  page.Measurements()->ShowAction()->setChecked(true);
  QCoreApplication::processEvents();
  const double median = StepMedian(state, step, FileAxisLength(*page.Samples()), [&](double from, double to) {
    diagram.ShowXRange(from, to);
    QCoreApplication::processEvents();
  });
  page.Measurements()->ShowAction()->setChecked(false);
  QCoreApplication::processEvents();
  if (const auto without = medians.find({step, true, hours}); without != medians.end() && without->second > 0)
    state.counters["times_without"] = median / without->second;
  state.SetLabel(std::to_string(diagram.width()) + " x " + std::to_string(diagram.height()));
}

void BM_FileZoomStep(benchmark::State& state) {
  FileSteps(state, Step::Zoom);
}
void BM_FileZoomStepWithTable(benchmark::State& state) {
  FileStepsWithTable(state, Step::Zoom);
}
void BM_FilePanStepWithTable(benchmark::State& state) {
  FileStepsWithTable(state, Step::Pan);
}
void BM_FilePanStep(benchmark::State& state) {
  FileSteps(state, Step::Pan);
}

#ifdef MORLU812_QCUSTOMPLOT
// QCustomPlot at the same size with the page's colours, no antialiasing (its fastest setting),
// the file's samples in eight graphs with adaptive sampling (its default), shown on the offscreen
// screen; made once per length, and never destroyed either.
QCustomPlot& PlotWith(int hours) {
  static auto& plots = *new std::map<int, std::unique_ptr<QCustomPlot>>;
  std::unique_ptr<QCustomPlot>& plot = plots[hours];
  if (plot) return *plot;
  const OpenedFile& samples = *PageWith(hours).Samples();
  plot = std::make_unique<QCustomPlot>();
  plot->resize(1920, 1080);
  plot->setNotAntialiasedElements(QCP::aeAll);
  plot->setBackground(QBrush(ToQColor(0x004000)));
  plot->xAxis->setLabel(QStringLiteral("t in s"));
  plot->yAxis->setLabel(QStringLiteral("U in V"));
  plot->yAxis->setRange(0, 4.1);
  // The rows' times once for all eight graphs.
  QVector<QCPGraphData> data(static_cast<qsizetype>(samples.Rows()));
  for (std::size_t row = 0; row < samples.Rows(); ++row)
    data[static_cast<qsizetype>(row)].key = samples.XOf(row);
  for (std::size_t c = 0; c < samples.channels.size(); ++c) {
    for (std::size_t row = 0; row < samples.Rows(); ++row)
      data[static_cast<qsizetype>(row)].value = samples.Values(c).At(row);
    QCPGraph* graph = plot->addGraph();
    graph->setPen(QPen(ToQColor(DefaultChannelPens[c % DefaultChannelPens.size()])));
    graph->data()->set(data, true);
  }
  plot->show();
  QCoreApplication::processEvents();
  return *plot;
}

void QCustomPlotSteps(benchmark::State& state, Step step) {
  const FilePage* const page = ReadPage(state);
  if (!page) return;
  QCustomPlot& plot = PlotWith(static_cast<int>(state.range(0)));
  const double length = FileAxisLength(*page->Samples());
  TimeSteps(state, step, false, length, [&](double from, double to) {
    plot.xAxis->setRange(from, to);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    QCoreApplication::processEvents();
  });
}

void BM_FileQCustomPlotZoomStep(benchmark::State& state) {
  QCustomPlotSteps(state, Step::Zoom);
}
void BM_FileQCustomPlotPanStep(benchmark::State& state) {
  QCustomPlotSteps(state, Step::Pan);
}
#endif

// The file's hours, and the hours the steps are taken over (0: all of them).
void Lengths(benchmark::internal::Benchmark* b) {
  b->Args({1, 0})->Args({24, 0})->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FileZoomStep)->Apply(Lengths)->Args({24, 1});
BENCHMARK(BM_FilePanStep)->Apply(Lengths)->Args({24, 1});
BENCHMARK(BM_FileZoomStepWithTable)->Apply(Lengths);
BENCHMARK(BM_FilePanStepWithTable)->Apply(Lengths);
#ifdef MORLU812_QCUSTOMPLOT
BENCHMARK(BM_FileQCustomPlotZoomStep)->Apply(Lengths);
BENCHMARK(BM_FileQCustomPlotPanStep)->Apply(Lengths);
#endif

}  // namespace
