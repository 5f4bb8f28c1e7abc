// Writes a file the file page opens as the sigrok session the file page saves of it: the same data
// for PulseView in bench/open_vs_pulseview.sh.
//
//   kept_to_sigrok IN.csv OUT.sr
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "OpenFileAgain.h"
#include "SigrokSession.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: kept_to_sigrok IN OUT.sr\n");
    return 2;
  }
  const FileRead read = OpenFileAgain(QString::fromLocal8Bit(argv[1]));
  if (!read.file) {
    std::fprintf(stderr, "%s\n", qPrintable(read.error));
    return 1;
  }
  const QByteArray bytes = SigrokSessionOf(*read.file);
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "the session could not be written\n");
    return 1;
  }
  return 0;
}
