#pragma once
// sigrok-cli (Debian package sigrok-cli), the check that sigrok reads the sessions the program
// writes: its output and exit status, and the rows of its CSV output.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <utility>

// sigrok-cli's standard output and exit status; it is run with a time limit.
inline std::pair<int, QString> SigrokCli(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral("sigrok-cli"), arguments);
  if (!process.waitForFinished(60000)) return {-1, process.errorString()};
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The rows of `sigrok-cli -O csv` after its line of the channels' units ("V DC,V DC"); sigrok-cli
// may print other lines first. Empty when that line is missing.
inline QStringList SigrokCsvRows(const QString& csv, const QString& unitsLine) {
  const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const qsizetype units = lines.lastIndexOf(unitsLine);
  return units < 0 ? QStringList() : lines.mid(units + 1);
}
