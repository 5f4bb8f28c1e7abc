// The real program logging the simulated box for a while, as a user would run it:
//   morlu812 --log FILE --simulate --interval I --duration D
// Prints the rows written against the nominal D ÷ I, the missed ticks from its summary, and the
// process's resident memory (VmRSS) once a minute, so that a long run shows whether it stays flat.
//
//   build/bench/log_run [seconds=60] [interval-ms=10]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

// The resident memory of a process in KiB, or -1 when it cannot be read.
long ResidentKiB(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').constFirst().toLong();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const int intervalMs = argc > 2 ? std::atoi(argv[2]) : 10;
  QTemporaryDir directory;
  const QString path = directory.filePath("log.csv");

  QProcess program;
  program.setWorkingDirectory(directory.path());
  program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  program.start(MORLU812_PROGRAM, {"--log", path, "--simulate", "--interval", QString("%1ms").arg(intervalMs),
                                   "--duration", QString("%1s").arg(seconds)});
  if (!program.waitForStarted()) return 1;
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
  const QByteArray summary = program.readAllStandardError();
  QFile log(path);
  if (!log.open(QIODevice::ReadOnly)) return 1;
  qint64 rows = -1;  // the header is no row
  while (!log.atEnd()) {
    log.readLine();
    ++rows;
  }
  const double nominal = seconds * 1000.0 / intervalMs;
  std::printf("%s", summary.constData());
  std::printf("rows %lld of nominal %.0f: %.3f %%\n", static_cast<long long>(rows), nominal,
              100.0 * rows / nominal);
  return program.exitCode();
}
