// Every CSV file and text the program writes, read back, gives the samples it was written from,
// and so does each saved again as a sigrok session;
// a file that is not one of them gives a message that says where, and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ChannelTable.h"
#include "CsvFormat.h"
#include "OpenFileAgain.h"
#include "RecordingCsv.h"
#include "SigrokSession.h"
#include "StoreRows.h"
#include "TimeRecordText.h"
#include "Watchdog.h"
#include "XyRecordText.h"

namespace {

using namespace std::chrono;

const system_clock::time_point kStart = sys_days{2026y / December / 15} + 21h + 30min + 20ms;
// Where the second run or recording of a file that holds two begins; the file's t/s starts again
// there, three seconds after the first one's last row.
constexpr std::size_t kSecondRun = 200;

std::vector<TimeRow> Records() {
  std::vector<TimeRow> records(300);
  std::mt19937 random(7);
  std::uint32_t elapsed = 0;
  for (std::size_t k = 0; k < records.size(); ++k) {
    // No value halfway between two hundredths: the XY text rounds to those.
    for (auto& value : records[k].Values) {
      value = static_cast<std::int32_t>(random() % 4095);
      if (value % 10 == 5) ++value;
    }
    records[k].Elapsed = elapsed;
    elapsed += k == 100 ? 200 : k + 1 == kSecondRun ? 3000 : 20;  // rows missing after the hundredth
  }
  return records;
}

// Channel 1 in °C (one decimal), channel 3 in m³/h (three): the units the files carry after the volts.
ChannelUnitTable Units() {
  ChannelUnitTable units;
  units[0] = {QStringLiteral("Vorlauf"), QString::fromUtf8("°C"), 100.0, 0.0};
  units[2] = {QString(), QString::fromUtf8("m³/h"), 2.5, -1.25};
  return units;
}

// A kind of file the program writes, made of Records(): the table of EveryKind below holds them all,
// each read back through OpenFileAgain (so a kind read by content, such as a sigrok session, fits).
struct Written {
  std::string name;
  std::function<QByteArray(const std::vector<TimeRow>&)> write;
  std::vector<int> channels;    // in volts, 1-based, in the file's order
  std::int64_t ticksPerSecond;  // 0: no times
  int roundedTo = 1;            // thousandths the volts are rounded to
  bool units = false;           // the unit columns of Units() follow the volts
  bool wallClock = true;        // the file says when its first row was taken
};

// A log as --log writes it; with two runs, the second appended to the first as a later run does.
QByteArray Log(const std::vector<TimeRow>& records, DecimalStyle style, SecondsPrecision precision,
               bool twoRuns = false, bool units = false) {
  const std::vector<int> channels{1, 3, 8};
  const LogRowFormat format(channels, style, precision,
                            units ? UnitColumns(ChannelTable(Units()), channels) : std::vector<UnitColumn>{});
  std::string text = format.Header();
  for (std::size_t k = 0; k < records.size(); ++k) {
    const std::uint32_t runStart = twoRuns && k >= kSecondRun ? records[kSecondRun].Elapsed : 0;
    format.AppendRow(text, kStart + milliseconds(records[k].Elapsed),
                     milliseconds(records[k].Elapsed - runStart), records[k].Values);
  }
  return QByteArray::fromStdString(text);
}

// Written along over two recordings: each one's t/s from its own first sample.
QByteArray WrittenAlong(const std::vector<TimeRow>& records, DecimalStyle style, bool units) {
  const LogRowFormat rows = TimeCsvRows(style, ChannelTable(units ? Units() : ChannelUnitTable{}));
  std::string text = rows.Header();
  for (std::size_t k = 0; k < records.size(); ++k) {
    const std::uint32_t recordingStart = k >= kSecondRun ? records[kSecondRun].Elapsed : 0;
    AppendTimeCsvRow(text, rows, milliseconds(records[k].Elapsed - recordingStart), records[k].Values,
                     kStart + milliseconds(recordingStart));
  }
  return QByteArray::fromStdString(text);
}

// The records' readings as the points of an XY recording.
SampleStore Points(const std::vector<TimeRow>& records) {
  std::vector<TChannelValues> points;
  for (const TimeRow& record : records) points.push_back(record.Values);
  return PointStore(points);
}

void PrintTo(const Written& written, std::ostream* out) {
  *out << written.name;
}

QByteArray WrittenBytes(const Written& kind) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QByteArray bytes = kind.write(Records());
  QLocale::setDefault(QLocale::c());
  return bytes;
}

class OpenedFilesTest : public ::testing::TestWithParam<Written> {};

TEST_P(OpenedFilesTest, WrittenAndOpenedAgainGivesTheSameSamples) {
  const Written& kind = GetParam();
  const std::vector<TimeRow> records = Records();
  const QByteArray bytes = WrittenBytes(kind);

  QTemporaryDir directory;
  const QString path = directory.filePath(QStringLiteral("kept.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();

  const FileRead read = OpenFileAgain(path);
  ASSERT_TRUE(read.file) << read.error.toStdString();
  const OpenedFile& samples = *read.file;
  ASSERT_EQ(samples.Rows(), records.size());
  const std::vector<UnitColumn> units =
      kind.units ? UnitColumns(ChannelTable(Units()), kind.channels) : std::vector<UnitColumn>{};
  ASSERT_EQ(samples.channels.size(), kind.channels.size() + units.size());
  for (std::size_t c = 0; c < kind.channels.size(); ++c) {
    EXPECT_EQ(samples.channels[c].name, QStringLiteral("Ch%1").arg(kind.channels[c]));
    EXPECT_EQ(samples.channels[c].unit, QStringLiteral("V"));
    for (std::size_t row = 0; row < records.size(); ++row) {
      const int counts = records[row].Values[static_cast<std::size_t>(kind.channels[c] - 1)];
      const int expected = (counts + kind.roundedTo / 2) / kind.roundedTo * kind.roundedTo;
      ASSERT_EQ(samples.Values(c).At(row), expected / 1000.0) << "row " << row << ", channel " << c;
    }
  }
  for (std::size_t u = 0; u < units.size(); ++u) {
    const FileChannel& channel = samples.channels[kind.channels.size() + u];
    EXPECT_EQ((channel.name + QLatin1Char('/') + channel.unit).toStdString(), units[u].heading);
    for (std::size_t row = 0; row < records.size(); ++row) {
      const double volts = records[row].Values[static_cast<std::size_t>(units[u].channel - 1)] / 1000.0;
      const double expected = units[u].factor * volts + units[u].offset;
      ASSERT_NEAR(samples.Values(kind.channels.size() + u).At(row), expected,
                  0.5 * std::pow(10.0, -units[u].decimals) + 1e-4)
          << "row " << row << ", unit column " << u;
    }
  }
  if (kind.ticksPerSecond == 0) {
    EXPECT_TRUE(samples.Times().Empty());
    return;
  }
  ASSERT_EQ(samples.Times().TicksPerSecond(), kind.ticksPerSecond);
  for (std::size_t row = 0; row < records.size(); ++row)
    ASSERT_EQ(samples.Times().At(row), std::int64_t{records[row].Elapsed} * kind.ticksPerSecond / 1000)
        << row;
  // The rows missing after the hundredth are a gap, and so is the second run, however its t/s
  // goes; the wall clock is there where the file has it.
  EXPECT_EQ(samples.GapsBefore(), (std::vector<std::size_t>{101, kSecondRun}));
  EXPECT_EQ(samples.firstUtc.has_value(), kind.wallClock);
  if (samples.firstUtc) {
    EXPECT_EQ(*samples.firstUtc, kStart);
  }
}

// Saved from the file page as a sigrok session and opened again, each kind with times gives every
// row's values at the sample of the row's time, held until the next row's, under the channels'
// names and units; a kind without times (XY) gives no session.
TEST_P(OpenedFilesTest, SavedAsASigrokSessionOpensWithTheSameSamples) {
  QTemporaryDir directory;
  const auto read = [&](const QString& name, const QByteArray& bytes) {
    QFile file(directory.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    return OpenFileAgain(file.fileName());
  };
  const FileRead kept = read(QStringLiteral("kept.csv"), WrittenBytes(GetParam()));
  ASSERT_TRUE(kept.file) << kept.error.toStdString();
  const OpenedFile& rows = *kept.file;
  const QByteArray session = SigrokSessionOf(rows);
  if (rows.Times().Empty()) {
    EXPECT_TRUE(session.isEmpty());
    return;
  }
  const FileRead reopened = read(QStringLiteral("kept.sr"), session);
  ASSERT_TRUE(reopened.file) << reopened.error.toStdString();
  const OpenedFile& samples = *reopened.file;
  ASSERT_EQ(samples.channels.size(), rows.channels.size());
  for (std::size_t c = 0; c < rows.channels.size(); ++c) {
    EXPECT_EQ(samples.channels[c].name, rows.channels[c].name) << c;
    EXPECT_EQ(samples.channels[c].unit, rows.channels[c].unit) << c;
  }
  // Every row of these files is a whole number of 20 ms after the first: 50 Hz.
  ASSERT_GT(samples.Rows(), 1u);
  ASSERT_EQ(samples.Times().At(1), 20000) << "µs a sample";
  const auto sampleOf = [&](std::size_t row) {
    return static_cast<std::size_t>((rows.Times().At(row) - rows.Times().At(0)) * 50 /
                                    rows.Times().TicksPerSecond());
  };
  ASSERT_EQ(samples.Rows(), sampleOf(rows.Rows() - 1) + 1);
  for (std::size_t row = 0; row < rows.Rows(); ++row) {
    const std::size_t end = row + 1 < rows.Rows() ? sampleOf(row + 1) : samples.Rows();
    for (std::size_t sample = sampleOf(row); sample < end; ++sample)
      for (std::size_t c = 0; c < rows.channels.size(); ++c)
        ASSERT_EQ(static_cast<float>(samples.Values(c).At(sample)),
                  static_cast<float>(rows.Values(c).At(row)))
            << "row " << row << ", sample " << sample << ", channel " << c;
  }
}

// Everything a reading gives, compared: samples, times, gaps, the wall clock and the torn line, or
// the message.
void ExpectSameReading(const FileRead& got, const FileRead& expected, const std::string& what) {
  ASSERT_EQ(got.error.toStdString(), expected.error.toStdString()) << what;
  ASSERT_EQ(got.file.has_value(), expected.file.has_value()) << what;
  if (!got.file) return;
  const OpenedFile &a = *got.file, &b = *expected.file;
  ASSERT_EQ(a.Rows(), b.Rows()) << what;
  ASSERT_EQ(a.channels.size(), b.channels.size()) << what;
  for (std::size_t c = 0; c < a.channels.size(); ++c) {
    EXPECT_EQ(a.channels[c].name, b.channels[c].name) << what;
    EXPECT_EQ(a.channels[c].unit, b.channels[c].unit) << what;
    ASSERT_EQ(a.Values(c).HoldsThousandths(), b.Values(c).HoldsThousandths()) << what;
    EXPECT_EQ(a.Values(c).Thousandths(), b.Values(c).Thousandths()) << what;
    EXPECT_EQ(a.Values(c).Floats(), b.Values(c).Floats()) << what;
  }
  ASSERT_EQ(a.Times().Size(), b.Times().Size()) << what;
  EXPECT_EQ(a.Times().TicksPerSecond(), b.Times().TicksPerSecond()) << what;
  for (std::size_t row = 0; row < a.Times().Size(); ++row)
    ASSERT_EQ(a.Times().At(row), b.Times().At(row)) << what;
  EXPECT_EQ(a.GapsBefore(), b.GapsBefore()) << what;
  EXPECT_EQ(a.Restarts(), b.Restarts()) << what;
  EXPECT_EQ(a.firstUtc, b.firstUtc) << what;
  EXPECT_EQ(a.tornLine, b.tornLine) << what;
}

// Read in pieces down to a byte, on several threads, a file gives what one piece on one thread
// gives: as written, with a torn last line, and with a bad line, a bad time or a time going back
// wherever the pieces cut.
TEST_P(OpenedFilesTest, ReadInSmallPiecesOnManyThreadsGivesWhatOneReadGives) {
  const QByteArray written = WrittenBytes(GetParam());
  const qsizetype lastLine = written.lastIndexOf('\n', written.size() - 2) + 1;
  const qsizetype middle = written.indexOf('\n', written.size() / 2) + 1;
  QByteArray badValue = written, badTime = written, timeBack = written;
  badValue[written.indexOf('\n', middle) - 2] = 'x';
  badTime.insert(middle, '-');  // a minus sign before the row's first field
  const qsizetype before = written.lastIndexOf('\n', middle - 2) + 1;
  timeBack.insert(middle, written.mid(before, middle - before));  // a row again: time goes back or stands
  const std::vector<std::pair<std::string, QByteArray>> variants{
      {"as written", written}, {"torn", written.left(lastLine + (written.size() - lastLine) / 2)},
      {"bad value", badValue}, {"bad time", badTime},
      {"row again", timeBack},
  };
  for (const auto& [name, bytes] : variants) {
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const FileRead whole = ReadCsvFile(text, nullptr, CsvReading{std::int64_t{1} << 30, 1, {}});
    for (const std::int64_t piece : {1, 2, 13, 64, 1000})
      for (const int threads : {1, 4})
        ExpectSameReading(
            ReadCsvFile(text, nullptr, CsvReading{piece, threads, {}}), whole,
            name + ", pieces of " + std::to_string(piece) + ", threads " + std::to_string(threads));
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, OpenedFilesTest,
    ::testing::Values(
        Written{"log_point",
                [](const auto& r) { return Log(r, DecimalStyle::Point, SecondsPrecision::Milliseconds); },
                {1, 3, 8},
                1000},
        Written{"log_comma",
                [](const auto& r) { return Log(r, DecimalStyle::Comma, SecondsPrecision::Milliseconds); },
                {1, 3, 8},
                1000},
        Written{"log_microseconds",
                [](const auto& r) { return Log(r, DecimalStyle::Point, SecondsPrecision::Microseconds); },
                {1, 3, 8},
                1000000},
        Written{"log_run_twice_point_units",
                [](const auto& r) {
                  return Log(r, DecimalStyle::Point, SecondsPrecision::Milliseconds, true, true);
                },
                {1, 3, 8},
                1000,
                1,
                true},
        Written{
            "log_run_twice_comma",
            [](const auto& r) { return Log(r, DecimalStyle::Comma, SecondsPrecision::Milliseconds, true); },
            {1, 3, 8},
            1000},
        Written{
            "log_run_twice_microseconds",
            [](const auto& r) { return Log(r, DecimalStyle::Point, SecondsPrecision::Microseconds, true); },
            {1, 3, 8},
            1000000},
        Written{"written_along_two_recordings_point",
                [](const auto& r) { return WrittenAlong(r, DecimalStyle::Point, false); },
                {1, 2, 3, 4, 5, 6, 7, 8},
                1000},
        Written{"written_along_two_recordings_comma_units",
                [](const auto& r) { return WrittenAlong(r, DecimalStyle::Comma, true); },
                {1, 2, 3, 4, 5, 6, 7, 8},
                1000,
                1,
                true},
        Written{"saved_time_point",
                [](const auto& r) { return TimeRecordingCsv(TimeStore(r), kStart, DecimalStyle::Point); },
                {1, 2, 3, 4, 5, 6, 7, 8},
                1000},
        Written{"saved_time_comma_units",
                [](const auto& r) {
                  return TimeRecordingCsv(TimeStore(r), kStart, DecimalStyle::Comma, ChannelTable(Units()));
                },
                {1, 2, 3, 4, 5, 6, 7, 8},
                1000,
                1,
                true},
        Written{"saved_xy_comma",
                [](const auto& r) { return XyRecordingCsv(Points(r), r.size(), 4, 1, DecimalStyle::Comma); },
                {5, 2},
                0},
        Written{"saved_xy_point_units",
                [](const auto& r) {
                  return XyRecordingCsv(Points(r), r.size(), 0, 2, DecimalStyle::Point,
                                        ChannelTable(Units()));
                },
                {1, 3},
                0,
                1,
                true},
        Written{"copied_time_text",
                [](const auto& r) { return TimeRecordText(TimeStore(r), QLocale(QLocale::German)).toUtf8(); },
                {1, 2, 3, 4, 5, 6, 7, 8},
                1000,
                1,
                false,
                false},
        Written{"copied_xy_text",
                [](const auto& r) { return XyRecordText(Points(r), r.size(), 2, 5).toUtf8(); },
                {3, 6},
                0,
                10}),
    [](const auto& info) { return info.param.name; });

struct BadFile {
  std::string name;
  QByteArray bytes;
  std::string message;  // a part of it
};

void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.name;
}

class BadFilesTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFilesTest, GiveAMessageAndNoSamples) {
  const BadFile& bad = GetParam();
  const std::string_view text(bad.bytes.constData(), static_cast<std::size_t>(bad.bytes.size()));
  const FileRead read = ReadCsvFile(text);
  EXPECT_FALSE(read.file);
  EXPECT_NE(read.error.toStdString().find(bad.message), std::string::npos) << read.error.toStdString();
  // Cut into pieces of a few bytes, each line split apart, on several threads: the same message.
  EXPECT_EQ(ReadCsvFile(text, nullptr, CsvReading{3, 4, {}}).error, read.error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFilesTest,
    ::testing::Values(
        BadFile{"empty", "", "leer"}, BadFile{"header_only", "utc,t/s,Ch1/V\n", "nur die Kopfzeile"},
        BadFile{"header_and_torn_line", "utc,t/s,Ch1/V\n2026-12-15T21:30:00.020Z,0.0", "abgeschnittene"},
        BadFile{"binary",
                QByteArray("\x7f"
                           "ELF\x02\x01\x01\0\0\0",
                           10),
                "keine Kopfzeile"},
        BadFile{"no_line_end_for_long", QByteArray(5000, 'x'), "keine Kopfzeile"},
        BadFile{"other_header", "Datum,Wert\n1,2\n", "Zeile 1, Spalte 1: „Datum“"},
        BadFile{"no_channel", "utc,t/s\n", "keinen Kanal"},
        BadFile{"letters_for_a_number", "t/s,Ch1/V\n0.020,2.379\n0.040,2.3x9\n0.060,1.000\n",
                "Zeile 3, Spalte 2: „2.3x9“ ist keine Zahl"},
        BadFile{"comma_in_a_point_file", "t/s,Ch1/V\n0.020,2,379\n", "Zeile 2: mehr Felder"},
        BadFile{"missing_field", "t/s;Ch1/V;Ch2/V\n0,020;2,379\n",
                "Zeile 2: 2 Felder, die Kopfzeile nennt 3"},
        BadFile{"time_going_back", "t/s,Ch1/V\n0.040,1.000\n0.020,1.000\n", "Zeile 3, Spalte 1"},
        BadFile{"other_utc", "utc,t/s,Ch1/V\n2026-12-15T21:30:00.020Z,0.000,1.000\n21:30,0.020,1.000\n",
                "Zeile 3, Spalte 1"},
        // Hand-made values beyond what a time or a sample can be: refused, not overflowed.
        BadFile{"seconds_beyond_a_double", "t/s,Ch1/V\n1e400,1.000\n",
                "Zeile 2, Spalte 1: „1e400“ ist keine Zeit in Sekunden zwischen"},
        BadFile{"seconds_too_far_apart", "t/s,Ch1/V\n-9e15,1.000\n9e15,1.000\n",
                "Zeile 2, Spalte 1: „-9e15“ ist keine Zeit in Sekunden zwischen"},
        BadFile{"value_beyond_a_double", "t/s;Ch1/V\n0,000;1e400\n",
                "Zeile 2, Spalte 2: „1e400“ ist keine Zahl zwischen"},
        BadFile{"value_beyond_a_float", "Ch1/V,Ch2/V\n1.000,-4e38\n",
                "Zeile 2, Spalte 2: „-4e38“ ist keine Zahl zwischen"},
        BadFile{"utc_in_the_year_9999", "utc,t/s,Ch1/V\n9999-12-31T23:59:59.999Z,0.000,1.000\n",
                "Zeile 2, Spalte 1: „9999-12-31T23:59:59.999Z“ ist keine Zeit in UTC zwischen den Jahren "
                "1900 und 2199"},
        // A restart placed by its utc time: before the row before it, or with no time there.
        BadFile{"restart_before_the_row_before",
                "utc,t/s,Ch1/V\n2026-12-15T21:30:00.000Z,0.000,1.000\n2026-12-15T21:30:00.100Z,0.100,1.000\n"
                "2026-12-15T21:29:00.000Z,0.000,1.000\n",
                "Zeile 4, Spalte 1: „2026-12-15T21:29:00.000Z“ ist keine Zeit in UTC, die auf die vorige "
                "Zeile folgt"},
        BadFile{"restart_with_no_time",
                "utc,t/s,Ch1/V\n2026-12-15T21:30:00.000Z,0.000,1.000\n2026-12-15T21:30:00.100Z,0.100,1.000\n"
                "2026-13-45T21:31:00.000Z,0.000,1.000\n",
                "Zeile 4, Spalte 1: „2026-13-45T21:31:00.000Z“ ist keine Zeit in UTC wie die übrigen"},
        BadFile{"line_longer_than_any_row", "t/s,Ch1/V\n0.000,1.000\n" + QByteArray(70000, '1') + "\n",
                "Zeile 3: länger als 65536 Bytes"}),
    [](const auto& info) { return info.param.name; });

// Two runs of the log as the program wrote them into one file (the second a fraction of a second
// after the first, and a first run of one row, whose t/s the second's repeats): the second run
// goes where its utc says, after a gap.
TEST(ReadCsvFile, ALaterRunOfTheLogGoesWhereItsUtcSaysAfterAGap) {
  const std::string twoRuns =
      "utc,t/s,Ch1/V\n2027-01-03T07:25:11.017Z,0.000,2.392\n2027-01-03T07:25:11.117Z,0.100,2.570\n"
      "2027-01-03T07:25:11.217Z,0.200,2.740\n2027-01-03T07:25:11.434Z,0.000,2.379\n"
      "2027-01-03T07:25:11.534Z,0.100,2.558\n2027-01-03T07:25:11.634Z,0.200,2.728\n";
  const FileRead read = ReadCsvFile(twoRuns);
  ASSERT_TRUE(read.file) << read.error.toStdString();
  std::vector<std::int64_t> times;
  for (std::size_t row = 0; row < read.file->Rows(); ++row) times.push_back(read.file->Times().At(row));
  EXPECT_EQ(times, (std::vector<std::int64_t>{0, 100, 200, 417, 517, 617}));
  EXPECT_EQ(read.file->GapsBefore(), std::vector<std::size_t>{3});

  const std::string oneRowFirst =
      "utc;t/s;Ch1/V\n2027-01-03T07:25:11.017Z;0,000;2,392\n2027-01-03T07:25:11.434Z;0,000;2,379\n"
      "2027-01-03T07:25:11.534Z;0,100;2,558\n";
  const FileRead one = ReadCsvFile(oneRowFirst);
  ASSERT_TRUE(one.file) << one.error.toStdString();
  EXPECT_EQ(one.file->Times().At(1), 417);
  EXPECT_EQ(one.file->Times().At(2), 517);
  EXPECT_EQ(one.file->GapsBefore(), std::vector<std::size_t>{1});
}

// A file cut short while it is read (logrotate's copytruncate on a log) is a message, on one
// thread and on several; nothing is returned.
TEST(OpenFileAgain, AFileCutShortWhileReadIsAMessage) {
  QTemporaryDir directory;
  const QString path = directory.filePath(QStringLiteral("box.csv"));
  const LogRowFormat format({1, 2}, DecimalStyle::Point);
  std::string log = format.Header();
  for (int k = 0; k < 5000; ++k)
    format.AppendRow(log, kStart + milliseconds(10 * k), milliseconds(10 * k),
                     std::array<std::int32_t, 8>{k % 4096, 7});
  for (const int threads : {1, 4}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(log.data(), static_cast<qint64>(log.size()));
    file.close();
    const auto emptied = [&path](std::int64_t) { QFile::resize(path, 0); };
    const FileRead read = OpenFileAgain(path, nullptr, CsvReading{4096, threads, emptied});
    EXPECT_FALSE(read.file);
    EXPECT_TRUE(read.readFailed);
    EXPECT_EQ(read.error.toStdString(),
              (path + QString::fromUtf8(" lässt sich nicht lesen: die Datei wurde beim Lesen gekürzt"))
                  .toStdString())
        << threads;
  }
}

#ifndef _WIN32  // FIFOs are POSIX's
// What is no regular file is refused before it is opened: opening a FIFO would wait for a writer for
// ever, and the page's reading with it; a directory says what it is too.
TEST(OpenFileAgain, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  QTemporaryDir directory;
  const QString fifo = directory.filePath(QStringLiteral("box.csv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const struct {
    QString path;
    const char* kind;
  } cases[] = {{fifo, "eine benannte Pipe (FIFO)"}, {directory.path(), "ein Verzeichnis"}};
  for (const auto& c : cases) {
    const Watchdog watchdog(10);
    const FileRead read = OpenFileAgain(c.path);
    EXPECT_FALSE(read.file);
    EXPECT_EQ(read.error.toStdString(), (c.path + QString::fromUtf8(" ist keine Datei, sondern ") +
                                         QString::fromUtf8(c.kind) + QLatin1Char('.'))
                                            .toStdString());
  }
}
#endif

TEST(ReadCsvFile, ATornLastLineIsLeftOutAndSaid) {
  const std::string text = "t/s;Ch2/V\n0,020;2,379\n0,040;2,380\n0,060;2,3";
  const FileRead read = ReadCsvFile(text);
  ASSERT_TRUE(read.file) << read.error.toStdString();
  EXPECT_EQ(read.file->Rows(), 2u);
  EXPECT_EQ(read.file->tornLine, std::optional<std::size_t>(4));
  EXPECT_EQ(read.file->Values(0).At(1), 2.38);
}

// A zero is 0 whatever its exponent says, in either column and either decimal style; an exponent
// that large on any other digits is still refused (above).
TEST(ReadCsvFile, AZeroWithAHugeExponentIsZero) {
  for (const std::string text : {"t/s,Ch1/V\n0e400,1.000\n0.5,0e400\n1.0,-0.00E-999\n2,0E+99999999999\n",
                                 "t/s;Ch1/V\n0e400;1,000\n0,5;0e400\n1,0;-0,00E-999\n2;0E+99999999999\n"}) {
    const FileRead read = ReadCsvFile(text);
    ASSERT_TRUE(read.file) << text << ": " << read.error.toStdString();
    ASSERT_EQ(read.file->Rows(), 4u);
    EXPECT_EQ(read.file->Times().At(0), 0);
    EXPECT_EQ(read.file->Times().At(1), read.file->Times().TicksPerSecond() / 2);
    EXPECT_EQ(read.file->Values(0).At(0), 1.0);
    for (std::size_t row = 1; row < 4; ++row) EXPECT_EQ(read.file->Values(0).At(row), 0.0) << row;
  }
}

TEST(ReadCsvFile, UnitColumnsAfterTheChannelsAreChannelsOfTheirOwn) {
  const std::string text =
      "utc,t/s,Ch1/V,Vorlauf/°C,Ch3/m³/h\n2026-12-15T21:30:00.020Z,0.000,0.215,21.5,3\n"
      "2026-12-15T21:30:00.030Z,0.010,0.2151,21.51,3.5\n";
  const FileRead read = ReadCsvFile(text);
  ASSERT_TRUE(read.file) << read.error.toStdString();
  ASSERT_EQ(read.file->channels.size(), 3u);
  EXPECT_EQ(read.file->channels[2].unit, QString::fromUtf8("m³/h"));  // the first "/" parts them
  EXPECT_EQ(read.file->channels[1].name, QStringLiteral("Vorlauf"));
  EXPECT_EQ(read.file->channels[1].unit, QString::fromUtf8("°C"));
  EXPECT_DOUBLE_EQ(read.file->Values(1).At(1), 21.51);
  // A value with more decimals than thousandths is kept as a float, the ones before it too.
  EXPECT_FALSE(read.file->Values(0).HoldsThousandths());
  EXPECT_FLOAT_EQ(static_cast<float>(read.file->Values(0).At(0)), 0.215f);
  EXPECT_FLOAT_EQ(static_cast<float>(read.file->Values(0).At(1)), 0.2151f);
}

// Whatever names and units the channel dialog takes, the log written with them opens again: a name
// with U+FFFD (valid UTF-8, unlike the bytes of a binary file), eight long names and units of
// three-byte characters (a header over a kilobyte), and a value of 19 digits at the bounds of the
// conversion (factor 1e-6, offset 1e9, nine decimals).
TEST(ReadCsvFile, ALogWithAnyUnitsTheDialogTakesOpensAgain) {
  const QString euros(24, QChar(0x20AC));
  ChannelUnitTable replacement, longNames, bounds;
  replacement[1] = ChannelUnit{QString::fromUtf8("Kessel \uFFFD"), QStringLiteral("bar"), 2.5, 0};
  for (ChannelUnit& unit : longNames) unit = ChannelUnit{euros, euros.left(kChannelUnitLimit), 1, 0};
  bounds[0] = ChannelUnit{QStringLiteral("Zähler"), QStringLiteral("m³"), 1e-6, 1e9};
  for (const ChannelUnitTable& table : {replacement, longNames, bounds}) {
    std::vector<int> channels{1, 2, 3, 4, 5, 6, 7, 8};
    for (const ChannelUnit& unit : table) ASSERT_FALSE(CheckChannelUnit(unit));
    const ChannelTable channelTable(table);
    const std::vector<UnitColumn> units = UnitColumns(channelTable, channels);
    const LogRowFormat format(channels, DecimalStyle::Point, SecondsPrecision::Milliseconds, units);
    std::string text = format.Header();
    const std::array<std::int32_t, 8> counts{4095, 4095, 4095, 4095, 4095, 4095, 4095, 4095};
    format.AppendRow(text, kStart, 0ms, counts);
    const FileRead read = ReadCsvFile(text);
    ASSERT_TRUE(read.file) << read.error.toStdString() << "\n" << text;
    ASSERT_EQ(read.file->channels.size(), 8 + units.size());
    for (std::size_t k = 0; k < units.size(); ++k) {
      const ChannelUnit& unit = table[static_cast<std::size_t>(units[k].channel - 1)];
      EXPECT_EQ(read.file->channels[8 + k].name, channelTable.Numbered(units[k].channel).Name());
      EXPECT_EQ(read.file->channels[8 + k].unit, unit.unit);
      // As written, rounded to the column's decimals, and as a float keeps it.
      const double value = unit.Value(4.095);
      EXPECT_NEAR(read.file->Values(8 + k).At(0), value,
                  0.5 * std::pow(10.0, -units[k].decimals) + 1e-7 * std::abs(value));
    }
  }
}

// Read in pieces on several threads, a log whose rows the pieces' join must piece together: a
// step longer than 16 bits hold, a later run, a column that turns to floats after many pieces of
// thousandths, and rows shorter than the first, more of them than its length foretells.
TEST(ReadCsvFile, PiecesJoinLongStepsLaterRunsFloatsAndMoreRowsThanForetold) {
  constexpr std::size_t kRows = 3000, kFar = 1000, kRun = 2000, kFloat = 2500;
  const std::int64_t start = QDateTime(QDate(2026, 12, 15), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
  std::string text = "utc,t/s,Ch1/V,Ch2/V\n";
  std::vector<std::int64_t> times;
  std::vector<double> second;
  std::int64_t seconds = 0, wall = start;
  for (std::size_t row = 0; row < kRows; ++row) {
    const std::int64_t step = row == kFar ? 100'000 : row == kRun ? 5'000 : 10;
    if (row > 0) wall += step, seconds += step;
    if (row == kRun) seconds = 0;
    times.push_back(wall - start);
    second.push_back(row == 0 ? -12.345 : row == kFloat ? 40.0 : static_cast<double>(row % 7));
    const QString utc = QDateTime::fromMSecsSinceEpoch(wall, Qt::UTC).toString(Qt::ISODateWithMs);
    text += utc.toStdString() + "," + std::to_string(seconds / 1000) + "." +
            std::to_string(1000 + seconds % 1000).substr(1) + "," + (row == 0 ? "-12.345" : "1") + "," +
            (row == 0        ? "-12.345"
             : row == kFloat ? "40"
                             : std::to_string(row % 7)) +
            "\n";
  }
  for (const std::int64_t piece : {1, 97, 4096})
    for (const int threads : {1, 4}) {
      const std::string what = "pieces of " + std::to_string(piece) + ", threads " + std::to_string(threads);
      const FileRead read = ReadCsvFile(text, nullptr, CsvReading{piece, threads, {}});
      ASSERT_TRUE(read.file) << read.error.toStdString();
      const OpenedFile& samples = *read.file;
      ASSERT_EQ(samples.Rows(), kRows) << what;
      EXPECT_FALSE(samples.Values(1).HoldsThousandths()) << what;
      for (std::size_t row = 0; row < kRows; ++row) {
        ASSERT_EQ(samples.Times().At(row), times[row]) << what << ", row " << row;
        ASSERT_EQ(samples.Values(0).At(row), row == 0 ? -12.345 : 1.0) << what << ", row " << row;
        ASSERT_FLOAT_EQ(static_cast<float>(samples.Values(1).At(row)), static_cast<float>(second[row]))
            << what << ", row " << row;
      }
      EXPECT_EQ(samples.GapsBefore(), (std::vector<std::size_t>{kFar, kRun})) << what;
      EXPECT_EQ(samples.Restarts(), std::vector<std::size_t>{kRun}) << what;
    }
}

TEST(ReadCsvFile, ReadingStopsWhenCancelled) {
  std::string text = "t/s,Ch1/V\n";
  for (int k = 0; k < 200000; ++k) text += std::to_string(k) + ".000,1.000\n";
  ReadProgress progress;
  progress.cancel = true;
  const FileRead read = ReadCsvFile(text, &progress);
  EXPECT_TRUE(read.cancelled);
  EXPECT_FALSE(read.file);
  EXPECT_GT(progress.bytesRead, 0);
}

}  // namespace
