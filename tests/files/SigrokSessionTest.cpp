// A sigrok session written by the program is what sigrok-cli reads (names, units in the names,
// count, every value), and reads back as it was written; sessions that hold no
// analog samples, or whose entries would take more memory than allowed or hold other than they
// say, give a message before they take it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "OpenFileAgain.h"
#include "SigrokChannelNames.h"
#include "SigrokCli.h"
#include "SigrokSession.h"

namespace {

OpenedFile ThreeChannels(std::size_t rows) {
  OpenedFile samples;
  samples.AddChannel(FileChannel{QStringLiteral("Ch1"), QStringLiteral("V")});
  samples.AddChannel(FileChannel{QString::fromUtf8("Vorlauf Kessel"), QStringLiteral("V")});
  samples.AddChannel(FileChannel{QStringLiteral("Ch8"), QStringLiteral("V")});
  for (std::size_t k = 0; k < rows; ++k) {
    samples.MutableValues(0).AppendThousandths(static_cast<std::int64_t>(k % 4096));
    samples.MutableValues(1).AppendThousandths(4095 - static_cast<std::int64_t>(k % 4096));
    samples.MutableValues(2).AppendFloat(static_cast<float>(std::sin(k * 0.001) * 1.2345678));
  }
  return samples;
}

TEST(SigrokSession, WrittenIsWhatSigrokCliReadsAndWhatReadsBack) {
  QTemporaryDir directory;
  const QString path = directory.filePath(QStringLiteral("aufzeichnung.sr"));
  const OpenedFile written = ThreeChannels(20000);
  const QByteArray bytes = SigrokSessionBytes(written, NamesAndUnits(written), {50, {}});
  ASSERT_FALSE(bytes.isEmpty());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
  file.close();

  const auto [showStatus, show] = SigrokCli({QStringLiteral("-i"), path, QStringLiteral("--show")});
  ASSERT_EQ(showStatus, 0) << "sigrok-cli (Debian package sigrok-cli) is needed: " << show.toStdString();
  EXPECT_TRUE(show.contains(QStringLiteral("Samplerate: 50"))) << show.toStdString();
  EXPECT_TRUE(show.contains(QString::fromUtf8("- Vorlauf Kessel: analog"))) << show.toStdString();
  EXPECT_TRUE(show.contains(QStringLiteral("- Ch8: analog")));
  EXPECT_TRUE(show.contains(QStringLiteral("Analog sample count: 20000"))) << show.toStdString();

  const auto [csvStatus, csv] =
      SigrokCli({QStringLiteral("-i"), path, QStringLiteral("-O"), QStringLiteral("csv")});
  ASSERT_EQ(csvStatus, 0);
  const QStringList lines = SigrokCsvRows(csv, QStringLiteral("V DC,V DC,V DC"));
  ASSERT_EQ(lines.size(), 20000) << csv.left(2000).toStdString();
  for (qsizetype row = 0; row < 20000; ++row) {
    const QStringList fields = lines[row].split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 3) << row;
    for (int c = 0; c < 3; ++c) {
      const double expected =
          static_cast<float>(written.Values(static_cast<std::size_t>(c)).At(static_cast<std::size_t>(row)));
      ASSERT_NEAR(fields[c].toDouble(), expected, 1e-5 * std::max(1.0, std::abs(expected)))
          << row << "," << c;
    }
  }

  const FileRead read = OpenFileAgain(path);
  ASSERT_TRUE(read.file) << read.error.toStdString();
  ASSERT_EQ(read.file->Rows(), 20000u);
  EXPECT_EQ(read.file->kind, FileKind::SigrokSession);
  EXPECT_EQ(read.file->channels[1].name, QString::fromUtf8("Vorlauf Kessel"));
  for (std::size_t c = 0; c < 3; ++c)
    for (std::size_t row = 0; row < 20000; ++row)
      ASSERT_EQ(static_cast<float>(read.file->Values(c).At(row)),
                static_cast<float>(written.Values(c).At(row)))
          << row << "," << c;
  // Volts in thousandths stay thousandths; the times follow the sample rate.
  EXPECT_TRUE(read.file->Values(0).HoldsThousandths());
  EXPECT_EQ(read.file->Times().At(19999), 19999 * 20000);
}

// A file opened again goes to sigrok at a whole rate that keeps every row's time: its own where the
// rows are even at one, else the smallest that its step is a whole number of samples of, each row
// held until the next, across a gap too.
TEST(SigrokSession, AFileOpenedAgainIsWrittenAtAWholeRateWithItsRowsHeld) {
  const struct {
    const char* what;
    std::int64_t ticksPerSecond;
    std::vector<std::int64_t> times;
    double hertz;
    std::vector<int> rowOfSample;  // which row each sample of the session holds
  } cases[] = {
      {"even at 10 ms", 1000, {0, 10, 20, 30}, 100, {0, 1, 2, 3}},
      {"a gap of three rows holds the row before it",
       1000,
       {0, 10, 20, 60, 70},
       100,
       {0, 1, 2, 2, 2, 2, 3, 4}},
      {"30 ms at 100 Hz, a row a millisecond late",
       1000,
       {0, 30, 60, 91},
       100,
       {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
      {"a session at 3 Hz read in microseconds",
       1000000,
       {0, 333333, 666667, 1000000, 1333333},
       3,
       {0, 1, 2, 3, 4}},
      {"800 ms at 5 Hz", 1000, {0, 800, 1600}, 5, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}},
      {"one row", 1000, {0}, 1, {0}},
  };
  QTemporaryDir directory;
  for (const auto& c : cases) {
    OpenedFile samples;
    samples.AddChannel(FileChannel{QStringLiteral("A"), QStringLiteral("V")});
    samples.MutableTimes() = TimeColumn(c.ticksPerSecond);
    for (std::size_t row = 0; row < c.times.size(); ++row) {
      samples.MutableValues(0).AppendThousandths(static_cast<std::int64_t>(row + 1) * 100);
      samples.MutableTimes().Append(c.times[row] + 5 * c.ticksPerSecond);  // t/s need not start at 0
    }
    samples.Finish();
    const QString path = directory.filePath(QStringLiteral("kept.sr"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SigrokSessionOf(samples));
    file.close();
    const FileRead read = OpenFileAgain(path);
    ASSERT_TRUE(read.file) << c.what << ": " << read.error.toStdString();
    std::vector<int> rows;
    for (std::size_t k = 0; k < read.file->Rows(); ++k)
      rows.push_back(static_cast<int>(std::lround(read.file->Values(0).At(k) * 10)) - 1);
    EXPECT_EQ(rows, c.rowOfSample) << c.what;
    // The rate, as the times it gives the rows.
    ASSERT_GT(read.file->Rows(), 0u);
    EXPECT_EQ(read.file->Times().At(read.file->Rows() - 1),
              std::llround(static_cast<double>(read.file->Rows() - 1) * 1e6 / c.hertz))
        << c.what;
  }

  // Points without times (XY) give no session.
  OpenedFile xy;
  xy.AddChannel(FileChannel{QStringLiteral("X"), QStringLiteral("V")});
  xy.MutableValues(0).AppendThousandths(1);
  EXPECT_TRUE(SigrokSessionOf(xy).isEmpty());
}

// A zip archive with these entries, each a text.
void WriteZip(const QString& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // A failed ASSERT in here leaves only this function; the calling test goes on and then fails at
  // reading the file as well.
  ASSERT_TRUE(archive);
  for (const auto& [name, text] : entries) {
    // The 0 leaves the memory with the caller. libzip does not copy the text but reads it when the
    // archive is closed, so the entries must live until then.
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, 0), 0);
  }
  // The archive is written to disk only here, so errors in writing show up here and not when the
  // entries are added.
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
  const FileRead read = OpenFileAgain(chunked);
  ASSERT_TRUE(read.file) << read.error.toStdString();
  ASSERT_EQ(read.file->Rows(), 6u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(read.file->Values(0).At(k), k + 1.0);
  EXPECT_EQ(read.file->Values(0).At(5), double(1e20f));  // far beyond 16-bit thousandths
  EXPECT_EQ(read.file->Times().At(4), 4000);             // microseconds at 1 kHz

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
    const FileRead result = OpenFileAgain(path);
    EXPECT_FALSE(result.file) << bad.name;
    EXPECT_NE(result.error.toStdString().find(bad.message), std::string::npos) << result.error.toStdString();
  }
}

// Written straight to a file as it is packed, a file that fails says why as the system does.
TEST(SigrokSession, WritingToAFileThatFailsGivesTheSystemsReason) {
  const OpenedFile samples = ThreeChannels(100000);
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_EQ(WriteSigrokSession(full, samples, {50, {}}), ENOSPC);
  ::close(full);
  QTemporaryDir directory;
  const QString path = directory.filePath(QStringLiteral("nur-lesen.sr"));
  QFile(path).open(QIODevice::WriteOnly);
  const int readOnly = ::open(path.toUtf8().constData(), O_RDONLY);
  ASSERT_GE(readOnly, 0);
  EXPECT_EQ(WriteSigrokSession(readOnly, samples, {50, {}}), EBADF);
  ::close(readOnly);
}

// sigrok has no unit field: a channel in another unit than volts carries it in its name, every
// name is distinct and one line, and the program reads name and unit back.
TEST(SigrokSession, ChannelNamesAreDistinctAndCarryTheirUnits) {
  const struct {
    const char* name;
    const char* unit;
    const char* sigrok;  // as sigrok-cli shows it
    const char* readName;
    const char* readUnit;
  } channels[] = {
      {"Ch2", "V", "Ch2", "Ch2", "V"},
      {"Ch2", "°C", "Ch2 [°C]", "Ch2", "°C"},
      {"Vorlauf", "°C", "Vorlauf [°C]", "Vorlauf", "°C"},
      {"Vorlauf", "°C", "Vorlauf (2) [°C]", "Vorlauf (2)", "°C"},
      {"Ch2", "V", "Ch2 (2)", "Ch2 (2)", "V"},
      {"Druck [alt]", "V", "Druck [alt] [V]", "Druck [alt]", "V"},
      {"Durchfluss", "m³/h", "Durchfluss [m³/h]", "Durchfluss", "m³/h"},
      {"C:\\temp\\n", "V", "C:\\temp\\n", "C:\\temp\\n", "V"},
      {"zwei\nZeilen", "V", "zwei Zeilen", "zwei Zeilen", "V"},
  };
  OpenedFile samples;
  for (const auto& c : channels) {
    samples.AddChannel(FileChannel{QString::fromUtf8(c.name), QString::fromUtf8(c.unit)});
    samples.MutableValues(samples.Columns() - 1).AppendThousandths(1000);
    samples.MutableValues(samples.Columns() - 1).AppendThousandths(2000);
  }
  QTemporaryDir directory;
  const QString path = directory.filePath(QStringLiteral("units.sr"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(SigrokSessionBytes(samples, NamesAndUnits(samples), {10, {}}));
  file.close();

  const auto [status, show] = SigrokCli({QStringLiteral("-i"), path, QStringLiteral("--show")});
  ASSERT_EQ(status, 0) << "sigrok-cli (Debian package sigrok-cli) is needed: " << show.toStdString();
  QStringList shown;
  static const QRegularExpression channel(QStringLiteral("^- (.*): analog$"));
  for (const QString& line : show.split(QLatin1Char('\n')))
    if (const auto match = channel.match(line); match.hasMatch()) shown << match.captured(1);
  const FileRead read = OpenFileAgain(path);
  ASSERT_TRUE(read.file) << read.error.toStdString();
  ASSERT_EQ(shown.size(), std::size(channels)) << show.toStdString();
  ASSERT_EQ(read.file->channels.size(), std::size(channels));
  for (std::size_t k = 0; k < std::size(channels); ++k) {
    EXPECT_EQ(shown[static_cast<qsizetype>(k)], QString::fromUtf8(channels[k].sigrok)) << k;
    EXPECT_EQ(read.file->channels[k].name, QString::fromUtf8(channels[k].readName)) << k;
    EXPECT_EQ(read.file->channels[k].unit, QString::fromUtf8(channels[k].readUnit)) << k;
  }
}

// The zip archive's bytes with the entry's unpacked size, in its local and its central header,
// said to be `size`.
QByteArray WithSaidSize(QByteArray zip, const std::string& name, std::uint32_t size) {
  const auto patch = [&](const char* signature, int sizeAt, int nameAt) {
    for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 1))
      if (zip.mid(at + nameAt, static_cast<qsizetype>(name.size())) == QByteArray::fromStdString(name))
        for (int k = 0; k < 4; ++k) zip[at + sizeAt + k] = static_cast<char>(size >> (8 * k));
  };
  patch("PK\x03\x04", 22, 30);
  patch("PK\x01\x02", 24, 46);
  return zip;
}

TEST(SigrokSession, ArchivesThatWouldTakeTooMuchOrHoldOtherThanTheySayAreRefused) {
  QTemporaryDir directory;
  const std::string metadata = "[device 1]\nsamplerate=1 kHz\ntotal analog=2\nanalog1=A\nanalog2=B\n";
  const std::string zeros(1 << 20, '\0');  // 262144 samples, packed into a kilobyte
  const auto zip = [&](const char* name, const std::vector<std::pair<std::string, std::string>>& entries) {
    const QString path = directory.filePath(QString::fromLatin1(name));
    WriteZip(path, entries);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray fine =
      zip("fine.sr", {{"metadata", metadata}, {"analog-1-1-1", zeros}, {"analog-1-2-1", zeros}});
  const QByteArray small = zip("small.sr", {{"metadata", metadata},
                                            {"analog-1-1-1", zeros.substr(0, 4000)},
                                            {"analog-1-2-1", zeros.substr(0, 4000)}});
  const struct {
    const char* what;
    QByteArray bytes;
    std::uint64_t budget;
    const char* message;  // empty: read
  } cases[] = {
      {"two chunks of a MiB within 4 MB", fine, 4'000'000, ""},
      {"the same beyond 3 MB", fine, 3'000'000, "zu groß"},
      {"chunks said to be 4 GB",
       WithSaidSize(WithSaidSize(fine, "analog-1-1-1", 0xFFFFFF00u), "analog-1-2-1", 0xFFFFFF00u),
       SigrokMemoryBudget(), "zu groß"},
      {"a chunk said to be smaller than it unpacks", WithSaidSize(fine, "analog-1-1-1", 4000), 5'000'000,
       "beschädigt"},
      {"a chunk said to be larger than it unpacks",
       WithSaidSize(WithSaidSize(small, "analog-1-1-1", 8000), "analog-1-2-1", 8000), 5'000'000,
       "beschädigt"},
      {"metadata of 2 MB", zip("metadata.sr", {{"metadata", metadata + std::string(2 << 20, '#')}}),
       5'000'000, "zu groß: Ihre Metadaten sind ausgepackt"},
  };
  for (const auto& c : cases) {
    const QString path = directory.filePath(QStringLiteral("case.sr"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    const FileRead read = ReadSigrokSession(path, nullptr, c.budget);
    if (*c.message == '\0') {
      ASSERT_TRUE(read.file) << c.what << ": " << read.error.toStdString();
      EXPECT_EQ(read.file->Rows(), zeros.size() / 4) << c.what;
      continue;
    }
    EXPECT_FALSE(read.file) << c.what;
    EXPECT_NE(read.error.toStdString().find(c.message), std::string::npos)
        << c.what << ": " << read.error.toStdString();
  }
}

// A session emptied or cut short by another program while it is read says so: it is not damaged.
TEST(SigrokSession, ASessionCutShortWhileItIsReadSaysSo) {
  QTemporaryDir directory;
  const QString path = directory.filePath(QStringLiteral("kurz.sr"));
  const OpenedFile session = ThreeChannels(200000);
  const QByteArray bytes = SigrokSessionBytes(session, NamesAndUnits(session), {50, {}});
  for (const qint64 left : {qint64{0}, bytes.size() / 2}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    int entries = 0;
    const FileRead read = ReadSigrokSession(path, nullptr, SigrokMemoryBudget(), [&] {
      if (++entries == 1) {
        EXPECT_TRUE(QFile::resize(path, left));
      }
    });
    EXPECT_GE(entries, 1);
    EXPECT_FALSE(read.file) << left;
    EXPECT_TRUE(read.readFailed) << left;
    EXPECT_EQ(read.error.toStdString(), "Die Datei wurde beim Lesen gekürzt.") << left;
  }
}

// What a session takes once read stays within the budget it was let in by, slow rates too: at 15 Hz
// or less a step in microseconds is too long for the times' two bytes a row and takes 16 more.
TEST(SigrokSession, ASessionReadTakesNoMoreThanItsBudget) {
  QTemporaryDir directory;
  const std::string zeros(1 << 20, '\0');  // 262144 samples
  for (const char* rate : {"1 kHz", "10 Hz", "1 Hz"}) {
    const QString path = directory.filePath(QStringLiteral("rate.sr"));
    QFile::remove(path);
    WriteZip(path,
             {{"metadata", std::string("[device 1]\nsamplerate=") + rate + "\ntotal analog=1\nanalog1=A\n"},
              {"analog-1-1-1", zeros}});
    const std::uint64_t budget = 2'000'000;
    const FileRead read = ReadSigrokSession(path, nullptr, budget);
    if (read.file)
      EXPECT_LE(read.file->Bytes(), budget) << rate;
    else
      EXPECT_NE(read.error.toStdString().find("zu groß"), std::string::npos)
          << rate << ": " << read.error.toStdString();
  }
}

// The page's progress bar follows the archive's bytes, and its cancel stops the reading.
TEST(SigrokSession, ReadingTellsHowFarItIsAndStopsWhenTold) {
  QTemporaryDir directory;
  const QString path = directory.filePath(QStringLiteral("progress.sr"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const OpenedFile session = ThreeChannels(200000);
  file.write(SigrokSessionBytes(session, NamesAndUnits(session), {50, {}}));
  file.close();
  ReadProgress progress;
  const FileRead read = ReadSigrokSession(path, &progress);
  ASSERT_TRUE(read.file) << read.error.toStdString();
  // All but the version, the names and the archive's directory: within a few hundred bytes.
  EXPECT_LE(progress.bytesRead, file.size());
  EXPECT_GE(progress.bytesRead, file.size() - 1000) << file.size();

  ReadProgress cancelled;
  cancelled.cancel = true;
  const FileRead stopped = ReadSigrokSession(path, &cancelled);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_FALSE(stopped.file);
  EXPECT_TRUE(stopped.error.isEmpty());
}

}  // namespace
