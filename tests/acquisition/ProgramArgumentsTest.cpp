// File names on the command line that the system's 8-bit code page cannot hold: on Windows argv is in
// the ANSI code page (Windows-1252 in Western Europe, without Δ), so the program has to take its words
// from the wide command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

TEST(ProgramArguments, ALogNamedWithCharactersBeyondTheCodePageIsWrittenUnderThatName) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  const QString name = QString::fromUtf8("Prüfstand Δp €.csv");
  QProcess program;
  program.setWorkingDirectory(directory.path());
  program.start(MORLU812_PROGRAM,
                {"--simulate", "--log", directory.filePath(name), "--count", "2", "--interval", "10ms"});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList{name});
  QFile log(directory.filePath(name));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = log.readAll().split('\n');
  ASSERT_EQ(lines.size(), 4);  // the header, two rows and the last line end
  EXPECT_TRUE(lines[0].startsWith("utc,t/s,Ch1/V"));
}
