// The network outputs against servers this program starts on the loopback address (mosquitto and
// influxd 1.x, on free ports with their files in a temporary directory):
// - rows per second through each output (offered at once, counted when the server confirmed them),
//   against the file alone (formatted and appended on tmpfs);
// - the tick's cost with an output on against off: the row formatted and appended to the file, with
//   the row also offered to the output's queue or not. Compare the times of the Tick benchmarks.
//
//   build/bench/network_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <memory>
#include <string>

#include "AppendFile.h"
#include "CsvFormat.h"
#include "InfluxOutput.h"
#include "MqttOutput.h"

namespace {

using namespace std::chrono;

const LogRowFormat kFormat({1, 2, 3, 4, 5, 6, 7, 8}, DecimalStyle::Point);
constexpr std::int32_t kCounts[8] = {2379, 3451, 407, 1000, 83, 2500, 1017, 4095};
// Rows per round of a throughput benchmark: whole batches of the InfluxDB output.
constexpr std::int64_t kRows = 4 * static_cast<std::int64_t>(InfluxOutput::kBatchRows);

quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The two servers, started once for the whole run.
struct Servers {
  QTemporaryDir directory;
  quint16 mqttPort = FreePort();
  quint16 influxPort = FreePort();
  QProcess mosquitto, influxd;
  bool ready = false;

  Servers() {
    const QString dir = directory.path();
    QFile mqttConfig(dir + "/mosquitto.conf");
    mqttConfig.open(QIODevice::WriteOnly);
    mqttConfig.write(QString("listener %1 127.0.0.1\nallow_anonymous true\n").arg(mqttPort).toUtf8());
    mqttConfig.close();
    QFile influxConfig(dir + "/influxdb.conf");
    influxConfig.open(QIODevice::WriteOnly);
    influxConfig.write(QString("reporting-disabled = true\nbind-address = \"127.0.0.1:%1\"\n[meta]\ndir = "
                               "\"%2/meta\"\n[data]\ndir = \"%2/data\"\nwal-dir = \"%2/wal\"\n"
                               "query-log-enabled = false\n[http]\nbind-address = \"127.0.0.1:%3\"\n"
                               "log-enabled = false\n[logging]\nlevel = \"error\"\n")
                           .arg(FreePort())
                           .arg(dir)
                           .arg(influxPort)
                           .toUtf8());
    influxConfig.close();
    mosquitto.start("/usr/sbin/mosquitto", {"-c", dir + "/mosquitto.conf"});
    influxd.start("influxd", {"-config", dir + "/influxdb.conf"});
    ready = Accepting(mqttPort) && Accepting(influxPort);
    // No authentication here: the database is made with a bare request.
    QTcpSocket query;
    query.connectToHost(QHostAddress::LocalHost, influxPort);
    query.write("POST /query?q=CREATE+DATABASE+bench HTTP/1.0\r\n\r\n");
    ready = ready && query.waitForConnected() && query.waitForBytesWritten() && query.waitForReadyRead() &&
            query.readAll().startsWith("HTTP/1.0 200");
  }
  ~Servers() {
    for (QProcess* server : {&mosquitto, &influxd}) {
      server->terminate();
      server->waitForFinished();
    }
  }
  static bool Accepting(quint16 port) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      QTcpSocket socket;
      socket.connectToHost(QHostAddress::LocalHost, port);
      if (socket.waitForConnected(100)) return true;
      QThread::msleep(50);
    }
    return false;
  }
};

Servers* servers = nullptr;

enum Output { kMqtt, kInflux, kMqtt311 };

// Rows in volts only, or with three values in the channels' units beside them.
NetworkRowShape Shape(bool units) {
  NetworkRowShape shape;
  if (units)
    shape.units = {{1, "Vorlauf Kessel/°C", 100.0, 0.0, 1},
                   {2, "Rücklauf Kessel/°C", 100.0, -10.0, 1},
                   {3, "Ch3/m³/h", 2.5, -1.25, 3}};
  return shape;
}

std::unique_ptr<NetworkOutput> MakeOutput(Output which, bool units = false) {
  const auto quiet = [](const std::string&) {};
  if (which != kInflux) {
    MqttTarget target;
    ReadMqttUrl("mqtt://127.0.0.1:" + std::to_string(servers->mqttPort) + "/bench/box", target);
    return std::make_unique<MqttOutput>(target, "", Shape(units), quiet, NetworkOutput::kDefaultQueueRows,
                                        which == kMqtt ? MqttProtocol::V5 : MqttProtocol::V311);
  }
  InfluxTarget target;
  ReadInfluxUrl("http://127.0.0.1:" + std::to_string(servers->influxPort) + "/write?db=bench", target);
  return std::make_unique<InfluxOutput>(target, "", Shape(units), quiet);
}

NetworkRow Row(std::int64_t k) {
  return {system_clock::now(), microseconds(k * 1000), {2379, 3451, 407, 1000, 83, 2500, 1017, 4095}};
}

std::string TmpfsPath(const char* name) {
  return std::string("/dev/shm/morlu812-bench-") + name + '-' + std::to_string(::getpid());
}

// The file alone: each row formatted and appended, as the log writes it.
void BM_ThroughputFile(benchmark::State& state) {
  const std::string path = TmpfsPath("file");
  AppendFile file;
  std::string row;
  for (auto _ : state) {
    state.PauseTiming();
    ::unlink(path.c_str());  // a fresh file each round keeps tmpfs small
    if (file.Open(path, kFormat.Header()).status != AppendFile::Status::Ok) state.SkipWithError("open");
    state.ResumeTiming();
    for (std::int64_t k = 0; k < kRows; ++k) {
      row.clear();
      kFormat.AppendRow(row, system_clock::now(), milliseconds(k), kCounts);
      static_cast<void>(file.Append(row));
    }
  }
  file.Close();
  ::unlink(path.c_str());
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kRows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThroughputFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Rows offered at once and waited for until the server confirmed every one: through MQTT 5, InfluxDB
// and MQTT 3.1.1 (range 0: 0, 1, 2), in volts only or with values in units (range 1).
void BM_ThroughputOutput(benchmark::State& state) {
  if (!servers->ready) state.SkipWithError("the servers did not start");
  const auto which = static_cast<Output>(state.range(0));
  const bool units = state.range(1) == 1;
  state.SetLabel(std::string(which == kMqtt     ? "mqtt 5"
                             : which == kInflux ? "influx"
                                                : "mqtt 3.1.1") +
                 (units ? ", units" : ""));
  for (auto _ : state) {
    state.PauseTiming();
    auto output = MakeOutput(which, units);
    if (!output->Start().empty()) state.SkipWithError("start");
    state.ResumeTiming();
    for (std::int64_t k = 0; k < kRows; ++k) output->Offer(Row(k));
    while (output->Delivered() + output->Lost() < kRows) QThread::usleep(200);
    state.PauseTiming();
    if (output->Lost() > 0) state.SkipWithError(output->Summary().c_str());
    output->Finish(seconds(2));
    state.ResumeTiming();
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kRows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThroughputOutput)
    ->ArgsProduct({{kMqtt, kInflux, kMqtt311}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A tick's own work: the row formatted and appended to the file; with an output on (range 1 MQTT,
// 2 InfluxDB) it is also offered to the output's queue, which the output's thread empties meanwhile
// (the servers run on the same two cores).
void BM_Tick(benchmark::State& state) {
  if (!servers->ready) state.SkipWithError("the servers did not start");
  const std::int64_t which = state.range(0);
  state.SetLabel(which == 0 ? "file only" : which == 1 ? "file + mqtt" : "file + influx");
  std::unique_ptr<NetworkOutput> output;
  if (which > 0) {
    output = MakeOutput(which == 1 ? kMqtt : kInflux);
    if (!output->Start().empty()) state.SkipWithError("start");
  }
  const std::string path = TmpfsPath("tick");
  AppendFile file;
  if (file.Open(path, kFormat.Header()).status != AppendFile::Status::Ok) state.SkipWithError("open");
  std::string row;
  std::int64_t k = 0;
  for (auto _ : state) {
    const auto utc = system_clock::now();
    row.clear();
    kFormat.AppendRow(row, utc, milliseconds(k), kCounts);
    static_cast<void>(file.Append(row));
    if (output) output->Offer({utc, microseconds(k * 1000), {2379, 3451, 407, 1000, 83, 2500, 1017, 4095}});
    // A fresh file now and then keeps tmpfs small; a file emptied under the writer would be repaired.
    if (++k % 100000 == 0) {
      ::unlink(path.c_str());
      if (file.Open(path, kFormat.Header()).status != AppendFile::Status::Ok) state.SkipWithError("open");
    }
  }
  if (output) {
    state.counters["refused (queue full)"] = static_cast<double>(output->Lost());
    output->Finish(milliseconds(0));
  }
  file.Close();
  ::unlink(path.c_str());
}
// Fewer rows than a queue holds, so that each offer takes the path of a log whose output keeps up.
BENCHMARK(BM_Tick)->Arg(0)->Arg(1)->Arg(2)->Iterations(80000);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  Servers started;
  servers = &started;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
