// Starts a program on the X screen it is given and says when its picture last changed: the root
// window is grabbed every few milliseconds, and once it has stayed the same for the quiet time the
// program is ended. Prints the milliseconds from the start to the last change and the program's
// peak resident memory (VmHWM) in KiB, read just before it is ended.
//
//   screen_settled [--quiet SECONDS] [--timeout SECONDS] [--shot FILE.png] -- PROGRAM ARGS...
//
// --shot keeps the settled picture, to see what was timed; --ignore-rows FIRST-LAST leaves those rows
// of the screen out of the comparison (a status line that changes on its own, not the picture timed).
//
// A grab of a 1920 x 1080 screen takes about 5 ms here, a tenth of what xwd and a hash take from a
// shell loop: the figure is as fine as that.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

long PeakKib(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  double quiet = 3, timeout = 120;
  QString shot;
  int ignoreFirst = -1, ignoreLast = -1;
  while (!args.isEmpty() && args.front() != QLatin1String("--")) {
    const QString option = args.takeFirst();
    const QString value = args.isEmpty() ? QString() : args.takeFirst();
    if (option == QLatin1String("--shot")) {
      shot = value;
    } else if (option == QLatin1String("--ignore-rows")) {
      ignoreFirst = value.section(QLatin1Char('-'), 0, 0).toInt();
      ignoreLast = value.section(QLatin1Char('-'), 1, 1).toInt();
    } else {
      (option == QLatin1String("--quiet") ? quiet : timeout) = value.toDouble();
    }
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: screen_settled [--quiet S] [--timeout S] -- PROGRAM ARGS...\n");
    return 2;
  }
  args.removeFirst();
  QScreen* const screen = QGuiApplication::primaryScreen();
  const auto grab = [&] {
    QImage image = screen->grabWindow(0).toImage();
    for (int y = std::max(ignoreFirst, 0); y <= ignoreLast && y < image.height(); ++y)
      std::fill_n(image.scanLine(y), image.bytesPerLine(), 0);
    return image;
  };
  const QImage first = grab();
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  program.start(args.front(), args.mid(1));
  if (!program.waitForStarted()) {
    std::fprintf(stderr, "%s did not start\n", qPrintable(args.front()));
    return 1;
  }
  QImage last = first;
  qint64 lastChange = -1;
  long peak = -1;
  while (clock.elapsed() < timeout * 1000) {
    const QImage now = grab();
    const qint64 at = clock.elapsed();
    if (now != last) {
      last = now;
      lastChange = at;
    }
    if (program.state() != QProcess::Running) break;
    peak = PeakKib(program.processId());
    if (lastChange >= 0 && at - lastChange > quiet * 1000) break;
    QThread::msleep(2);
  }
  const bool ran = program.state() == QProcess::Running;
  if (!shot.isEmpty()) last.save(shot);
  program.terminate();
  if (!program.waitForFinished(5000)) program.kill();
  if (!ran || lastChange < 0) {
    std::fprintf(stderr, "%s ended or drew nothing\n", qPrintable(args.front()));
    return 1;
  }
  std::printf("%lld %ld\n", static_cast<long long>(lastChange), peak);
  return 0;
}
