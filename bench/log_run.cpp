// The real program logging the simulated box for a while, as a user would run it:
//   morlu812 --log FILE --simulate --interval I --duration D
// Prints the rows written against the nominal D ÷ I, the missed ticks from its summary, the rows whose
// t/s repeats the row before, and the process's resident memory (VmRSS) once a minute, so that a long
// run shows whether it stays flat. The baseline, in the same run: a bare thread sleeping to the same
// deadlines with clock_nanosleep, and the share of deadlines it would have kept by the same rule (a
// wake-up later than the next deadline skips one). It shows what the machine's scheduling allows at
// the moment. Several intervals run one after the other, each with its own baseline.
//
//   build/bench/log_run [seconds=60] [interval-ms=10 ...]      e.g. log_run 60 1 2
#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// The resident memory of a process in KiB, or -1 when it cannot be read.
long ResidentKiB(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').constFirst().toLong();
  return -1;
}

// Sleeps to deadlines every interval until stop; counts the deadlines kept and the nominal ones.
void BareSleeper(long intervalNs, const std::atomic<bool>& stop, long& kept, long& nominal) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const auto toNs = [](const timespec& t) { return t.tv_sec * 1000000000L + t.tv_nsec; };
  long next = 0;
  while (!stop) {
    const long due = toNs(start) + next * intervalNs;
    const timespec at{due / 1000000000L, due % 1000000000L};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long latest = (toNs(now) - toNs(start)) / intervalNs;
    ++kept;
    next = latest + 1;
  }
  nominal = next;
}

// Rows whose t/s equals the row before's.
long RepeatedSeconds(QFile& log) {
  long repeated = 0;
  QByteArray before;
  log.readLine();  // the header
  while (!log.atEnd()) {
    const QList<QByteArray> fields = log.readLine().split(',');
    if (fields.size() > 1 && fields[1] == before) ++repeated;
    if (fields.size() > 1) before = fields[1];
  }
  return repeated;
}

int RunOnce(int seconds, int intervalMs) {
  QTemporaryDir directory;
  const QString path = directory.filePath("log.csv");

  QProcess program;
  program.setWorkingDirectory(directory.path());
  program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  program.start(MORLU812_PROGRAM, {"--log", path, "--simulate", "--interval", QString("%1ms").arg(intervalMs),
                                   "--duration", QString("%1s").arg(seconds)});
  if (!program.waitForStarted()) return 1;
  std::atomic<bool> stop = false;
  long kept = 0, nominalKept = 0;
  std::thread sleeper(BareSleeper, intervalMs * 1000000L, std::cref(stop), std::ref(kept),
                      std::ref(nominalKept));
  QElapsedTimer clock;
  clock.start();
  int minute = 1;
  while (!program.waitForFinished(1000)) {
    if (clock.elapsed() >= minute * 60000LL) {
      std::printf("after %2d min: VmRSS %ld KiB\n", minute, ResidentKiB(program.processId()));
      std::fflush(stdout);
      ++minute;
    }
  }
  stop = true;
  sleeper.join();
  const QByteArray summary = program.readAllStandardError();
  QFile log(path);
  if (!log.open(QIODevice::ReadOnly)) return 1;
  qint64 rows = -1;  // the header is no row
  while (!log.atEnd()) {
    log.readLine();
    ++rows;
  }
  log.seek(0);
  const long repeated = RepeatedSeconds(log);
  const double nominal = seconds * 1000.0 / intervalMs;
  std::printf("interval %d ms, %d s\n%s", intervalMs, seconds, summary.constData());
  std::printf("rows %lld of nominal %.0f: %.3f %% (t/s repeated in %ld rows)\n", static_cast<long long>(rows),
              nominal, 100.0 * rows / nominal, repeated);
  std::printf("baseline, a bare sleeper meanwhile: %ld of %ld deadlines: %.3f %%\n\n", kept, nominalKept,
              100.0 * kept / nominalKept);
  std::fflush(stdout);
  return program.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  int status = 0;
  for (int i = 2; i < std::max(argc, 3); ++i) status |= RunOnce(seconds, argc > i ? std::atoi(argv[i]) : 10);
  return status;
}
