// A sigrok session written by the program is what sigrok-cli reads (names, count, every value),
// and reads back as it was written; sessions that hold no analog samples give a message.
#include <gtest/gtest.h>
#include <zip.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "KeptFile.h"
#include "SigrokSession.h"

namespace {

KeptSamples ThreeChannels(std::size_t rows) {
  KeptSamples samples;
  samples.channels.push_back(KeptChannel{QStringLiteral("Ch1"), QStringLiteral("V"), {}, {}});
  samples.channels.push_back(KeptChannel{QString::fromUtf8("Vorlauf Kessel"), QStringLiteral("V"), {}, {}});
  samples.channels.push_back(KeptChannel{QStringLiteral("Ch8"), QStringLiteral("V"), {}, {}});
  for (std::size_t k = 0; k < rows; ++k) {
    samples.channels[0].values.AppendThousandths(static_cast<std::int64_t>(k % 4096));
    samples.channels[1].values.AppendThousandths(4095 - static_cast<std::int64_t>(k % 4096));
    samples.channels[2].values.AppendFloat(static_cast<float>(std::sin(k * 0.001) * 1.2345678));
  }
  return samples;
}

// sigrok-cli's output and exit status; it is run with a time limit.
std::pair<int, QString> SigrokCli(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral("sigrok-cli"), arguments);
  if (!process.waitForFinished(60000)) return {-1, process.errorString()};
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

TEST(SigrokSession, WrittenIsWhatSigrokCliReadsAndWhatReadsBack) {
  QTemporaryDir directory;
  const QString path = directory.filePath(QStringLiteral("aufzeichnung.sr"));
  const KeptSamples written = ThreeChannels(20000);
  ASSERT_EQ(WriteSigrokSession(path, written, 50), QString());

  const auto [showStatus, show] = SigrokCli({QStringLiteral("-i"), path, QStringLiteral("--show")});
  ASSERT_EQ(showStatus, 0) << "sigrok-cli (Debian package sigrok-cli) is needed: " << show.toStdString();
  EXPECT_TRUE(show.contains(QStringLiteral("Samplerate: 50"))) << show.toStdString();
  EXPECT_TRUE(show.contains(QString::fromUtf8("- Vorlauf Kessel: analog"))) << show.toStdString();
  EXPECT_TRUE(show.contains(QStringLiteral("- Ch8: analog")));
  EXPECT_TRUE(show.contains(QStringLiteral("Analog sample count: 20000"))) << show.toStdString();

  // The CSV rows come after a line of the channels' units; sigrok-cli may print other lines first.
  const auto [csvStatus, csv] =
      SigrokCli({QStringLiteral("-i"), path, QStringLiteral("-O"), QStringLiteral("csv")});
  ASSERT_EQ(csvStatus, 0);
  const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const qsizetype units = lines.lastIndexOf(QStringLiteral("V DC,V DC,V DC"));
  ASSERT_GE(units, 0) << csv.left(2000).toStdString();
  ASSERT_EQ(lines.size() - units - 1, 20000);
  for (qsizetype row = 0; row < 20000; ++row) {
    const QStringList fields = lines[units + 1 + row].split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 3) << row;
    for (int c = 0; c < 3; ++c) {
      const double expected = static_cast<float>(
          written.channels[static_cast<std::size_t>(c)].values.At(static_cast<std::size_t>(row)));
      ASSERT_NEAR(fields[c].toDouble(), expected, 1e-5 * std::max(1.0, std::abs(expected)))
          << row << "," << c;
    }
  }

  const KeptRead read = ReadKeptFile(path);
  ASSERT_TRUE(read.samples) << read.error.toStdString();
  ASSERT_EQ(read.samples->Rows(), 20000u);
  EXPECT_EQ(read.samples->kind, KeptKind::SigrokSession);
  EXPECT_EQ(read.samples->channels[1].name, QString::fromUtf8("Vorlauf Kessel"));
  for (std::size_t c = 0; c < 3; ++c)
    for (std::size_t row = 0; row < 20000; ++row)
      ASSERT_EQ(static_cast<float>(read.samples->channels[c].values.At(row)),
                static_cast<float>(written.channels[c].values.At(row)))
          << row << "," << c;
  // Volts in thousandths stay thousandths; the times follow the sample rate.
  EXPECT_TRUE(read.samples->channels[0].values.HoldsThousandths());
  EXPECT_EQ(read.samples->times.At(19999), 19999 * 20000);
}

// A zip archive with these entries, each a text.
void WriteZip(const QString& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_TRUE(archive);
  for (const auto& [name, text] : entries) {
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, 0), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

std::string Floats(std::initializer_list<float> values) {
  std::string bytes;
  for (const float value : values)
    bytes.append(reinterpret_cast<const char*>(&value), 4);  // the test runs on x86
  return bytes;
}

TEST(SigrokSession, ChunksAreReadInTheirOrderAndOtherArchivesAreRefused) {
  QTemporaryDir directory;
  const QString chunked = directory.filePath(QStringLiteral("chunked.sr"));
  const std::string metadata =
      "[global]\nsigrok version=0.5.2\n\n[device 1]\nsamplerate=1 kHz\ntotal analog=1\nanalog1=A\n";
  WriteZip(chunked, {{"version", "2"},
                     {"metadata", metadata},
                     {"analog-1-1-2", Floats({3, 4})},
                     {"analog-1-1-10", Floats({5, 1e20f})},
                     {"analog-1-1-1", Floats({1, 2})}});
  const KeptRead read = ReadKeptFile(chunked);
  ASSERT_TRUE(read.samples) << read.error.toStdString();
  ASSERT_EQ(read.samples->Rows(), 6u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(read.samples->channels[0].values.At(k), k + 1.0);
  EXPECT_EQ(read.samples->channels[0].values.At(5), double(1e20f));  // far beyond 16-bit thousandths
  EXPECT_EQ(read.samples->times.At(4), 4000);                        // microseconds at 1 kHz

  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* message;
  } refused[] = {
      {"not-a-session.sr", {{"readme.txt", "hallo"}}, "keine sigrok-Sitzung"},
      {"logic.sr",
       {{"version", "2"},
        {"metadata", "[device 1]\nsamplerate=1 MHz\ntotal probes=8\nprobe1=D0\n"},
        {"logic-1-1", "\x01\x02"}},
       "nur Logikkanäle"},
      {"no-rate.sr",
       {{"version", "2"}, {"metadata", "[device 1]\ntotal analog=1\nanalog1=A\n"}},
       "Abtastrate"},
      {"odd-bytes.sr", {{"metadata", metadata}, {"analog-1-1-1", "abc"}}, "beschädigt"},
  };
  for (const auto& bad : refused) {
    const QString path = directory.filePath(QString::fromLatin1(bad.name));
    WriteZip(path, bad.entries);
    const KeptRead result = ReadKeptFile(path);
    EXPECT_FALSE(result.samples) << bad.name;
    EXPECT_NE(result.error.toStdString().find(bad.message), std::string::npos) << result.error.toStdString();
  }
}

}  // namespace
