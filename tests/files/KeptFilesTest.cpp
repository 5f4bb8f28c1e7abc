// Every CSV file and text the program writes, read back, gives the samples it was written from;
// a file that is not one of them gives a message that says where, and nothing else.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "CsvFormat.h"
#include "KeptFile.h"
#include "RecordingCsv.h"
#include "TimeRecordText.h"
#include "XyRecordText.h"

namespace {

using namespace std::chrono;

// The 20 ms keep the start off a whole second, so that a lost fraction shows in the first wall
// clock time.
const system_clock::time_point kStart = sys_days{2026y / December / 15} + 21h + 30min + 20ms;

// The fixed seed gives the same 300 records in each run, with values from 0 to 4094 thousandths.
// The times run from 0 in steps of 20 ms, with one longer step.
std::vector<TTimeRecord> Records() {
  std::vector<TTimeRecord> records(300);
  std::mt19937 random(7);
  std::uint32_t elapsed = 0;
  for (std::size_t k = 0; k < records.size(); ++k) {
    // No value halfway between two hundredths: the XY text rounds to those.
    for (auto& value : records[k].Values) {
      value = static_cast<std::int32_t>(random() % 4095);
      // For example 1235 becomes 1236, which goes to 1240 whichever way the writer rounds halves.
      // The expected value computed in the test rounds them up, and a writer that did otherwise
      // would fail for no good reason.
      if (value % 10 == 5) ++value;
    }
    records[k].Elapsed = elapsed;
    // Row 100 is at 2000 ms and row 101 at 2200 ms instead of 2020 ms, which is the one gap the
    // test expects, before row 101.
    elapsed += k == 100 ? 200 : 20;  // rows missing after the hundredth
  }
  return records;
}

// One kind of output: the function that makes its bytes from the common records, and what reading
// these bytes must give back.
struct Written {
  std::string name;
  std::function<QByteArray(const std::vector<TTimeRecord>&)> write;
  std::vector<int> channels;    // 1-based, in the file's order
  std::int64_t ticksPerSecond;  // 0: no times
  int roundedTo = 1;            // thousandths the values are rounded to
};

// Builds a log as the header and then a row per record. The wall clock and the elapsed time come
// from the same number, so both columns have the same gap. AppendRow gets all the channels of a
// record, and the format's list, here 1, 3 and 8, decides which are written.
QByteArray Log(const std::vector<TTimeRecord>& records, DecimalStyle style, SecondsPrecision precision) {
  const LogRowFormat format({1, 3, 8}, style, precision);
  std::string text = format.Header();
  for (const TTimeRecord& record : records)
    format.AppendRow(text, kStart + milliseconds(record.Elapsed), milliseconds(record.Elapsed),
                     record.Values);
  return QByteArray::fromStdString(text);
}

// The XY writers take points without times. The order stays that of the records, so the test can
// compare row by row here too.
std::vector<TXYRecord> Points(const std::vector<TTimeRecord>& records) {
  std::vector<TXYRecord> points;
  for (const TTimeRecord& record : records) points.push_back(record.Values);
  return points;
}

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Written.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Written& written, std::ostream* out) {
  *out << written.name;
}

class KeptFilesTest : public ::testing::TestWithParam<Written> {};

// Takes one kind of output from the records through its writer, a file on disk and ReadKeptFile,
// and compares the result with the same records. The times are compared last, as XY files have
// none.
TEST_P(KeptFilesTest, WrittenAndOpenedAgainGivesTheSameSamples) {
  const Written& kind = GetParam();
  // The writers run under German settings: one that took its decimal mark from the default locale
  // would put commas into the files with points.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::vector<TTimeRecord> records = Records();
  const QByteArray bytes = kind.write(records);
  // Reading runs under other settings than writing, so the mark has to be found from the file
  // itself. It also keeps the German default from reaching later tests.
  QLocale::setDefault(QLocale::c());

  QTemporaryDir directory;
  const QString path = directory.filePath(QStringLiteral("kept.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  // Closing writes out what is still buffered; ReadKeptFile opens the file anew by its path.
  file.close();

  const KeptRead read = ReadKeptFile(path);
  ASSERT_TRUE(read.samples) << read.error.toStdString();
  const KeptSamples& samples = *read.samples;
  ASSERT_EQ(samples.Rows(), records.size());
  ASSERT_EQ(samples.channels.size(), kind.channels.size());
  for (std::size_t c = 0; c < kind.channels.size(); ++c) {
    // The names are checked in the file's order, which need not be ascending: the saved XY file is
    // written from the indices 4 and 1, counted from 0, and must give Ch5 and then Ch2.
    EXPECT_EQ(samples.channels[c].name, QStringLiteral("Ch%1").arg(kind.channels[c]));
    EXPECT_EQ(samples.channels[c].unit, QStringLiteral("V"));
    for (std::size_t row = 0; row < records.size(); ++row) {
      const int counts = records[row].Values[static_cast<std::size_t>(kind.channels[c] - 1)];
      // Whole-number rounding to the nearest multiple: with 10, 1237 becomes (1237 + 5) / 10 * 10
      // = 1240. With 1, the half is 0 and the value stays as it is.
      const int expected = (counts + kind.roundedTo / 2) / kind.roundedTo * kind.roundedTo;
      // Compared without a tolerance: the value has to come back as the double nearest to its
      // thousandths. ASSERT ends the case at the first wrong one instead of reporting thousands.
      ASSERT_EQ(samples.channels[c].values.At(row), expected / 1000.0) << "row " << row << ", channel " << c;
    }
  }
  if (kind.ticksPerSecond == 0) {
    EXPECT_TRUE(samples.times.Empty());
    return;
  }
  // The unit of the times follows the file's precision: 2200 ms are 2200 ticks in a file with
  // milliseconds and 2200000 in one with microseconds. The product below is taken in 64 bits
  // because the last row, 6160 ms, times 1000000 does not fit into 32.
  ASSERT_EQ(samples.times.TicksPerSecond(), kind.ticksPerSecond);
  for (std::size_t row = 0; row < records.size(); ++row)
    ASSERT_EQ(samples.times.At(row), std::int64_t{records[row].Elapsed} * kind.ticksPerSecond / 1000) << row;
  // The rows missing after the hundredth are a gap; the wall clock is there where the file has it.
  EXPECT_EQ(samples.gapsBefore, std::vector<std::size_t>{101});
  // The case's name decides whether a wall clock is expected: the copied texts have none. A new
  // case must have "text" in its name exactly when its output lacks the wall clock.
  EXPECT_EQ(samples.firstUtc.has_value(), kind.name.find("text") == std::string::npos);
  if (samples.firstUtc) {
    EXPECT_EQ(*samples.firstUtc, kStart);
  }
}

// The name becomes a part of the test's name, so it has to be unique and made of letters, digits
// and underscores. The channels are listed as the file has them, and only the copied XY text
// rounds to hundredths of a volt, hence its 10.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, KeptFilesTest,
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
        Written{"saved_time_point",
                [](const auto& r) { return TimeRecordingCsv(r, kStart, DecimalStyle::Point); },
                {1, 2, 3, 4, 5, 6, 7, 8},
                1000},
        Written{"saved_time_comma",
                [](const auto& r) { return TimeRecordingCsv(r, kStart, DecimalStyle::Comma); },
                {1, 2, 3, 4, 5, 6, 7, 8},
                1000},
        Written{"saved_xy_comma",
                [](const auto& r) { return XyRecordingCsv(Points(r), 4, 1, DecimalStyle::Comma); },
                {5, 2},
                0},
        Written{"copied_time_text",
                [](const auto& r) { return TimeRecordText(r, QLocale(QLocale::German)).toUtf8(); },
                {1, 2, 3, 4, 5, 6, 7, 8},
                1000},
        Written{"copied_xy_text",
                [](const auto& r) { return XyRecordText(Points(r), 2, 5).toUtf8(); },
                {3, 6},
                0,
                10}),
    [](const auto& info) { return info.param.name; });

struct BadFile {
  std::string name;
  QByteArray bytes;
  std::string message;  // a part of it
};

// Shows the name alone in a failure, as the bytes may be binary or thousands of characters long.
void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.name;
}

class BadFilesTest : public ::testing::TestWithParam<BadFile> {};

// The bytes go to the parser directly, without a file. Their length goes with them, so that the
// zero bytes of the binary case do not end the text early.
TEST_P(BadFilesTest, GiveAMessageAndNoSamples) {
  const BadFile& bad = GetParam();
  const KeptRead read =
      ReadKeptCsv(std::string_view(bad.bytes.constData(), static_cast<std::size_t>(bad.bytes.size())));
  EXPECT_FALSE(read.samples);
  EXPECT_NE(read.error.toStdString().find(bad.message), std::string::npos) << read.error.toStdString();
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
                "Zeile 3, Spalte 1"}),
    [](const auto& info) { return info.param.name; });

TEST(KeptCsv, ATornLastLineIsLeftOutAndSaid) {
  const std::string text = "t/s;Ch2/V\n0,020;2,379\n0,040;2,380\n0,060;2,3";
  const KeptRead read = ReadKeptCsv(text);
  ASSERT_TRUE(read.samples) << read.error.toStdString();
  EXPECT_EQ(read.samples->Rows(), 2u);
  EXPECT_EQ(read.samples->tornLine, std::optional<std::size_t>(4));
  EXPECT_EQ(read.samples->channels[0].values.At(1), 2.38);
}

TEST(KeptCsv, UnitColumnsAfterTheChannelsAreChannelsOfTheirOwn) {
  const std::string text =
      "utc,t/s,Ch1/V,Vorlauf/°C,Ch3/m³/h\n2026-12-15T21:30:00.020Z,0.000,0.215,21.5,3\n"
      "2026-12-15T21:30:00.030Z,0.010,0.2151,21.51,3.5\n";
  const KeptRead read = ReadKeptCsv(text);
  ASSERT_TRUE(read.samples) << read.error.toStdString();
  ASSERT_EQ(read.samples->channels.size(), 3u);
  EXPECT_EQ(read.samples->channels[2].unit, QString::fromUtf8("m³/h"));  // the first "/" parts them
  EXPECT_EQ(read.samples->channels[1].name, QStringLiteral("Vorlauf"));
  EXPECT_EQ(read.samples->channels[1].unit, QString::fromUtf8("°C"));
  // 21.51 is a whole number of thousandths, so this column is unaffected by the one beside it that
  // turns to floats. A value that had passed through a float would miss this comparison.
  EXPECT_DOUBLE_EQ(read.samples->channels[1].values.At(1), 21.51);
  // A value with more decimals than thousandths is kept as a float, the ones before it too.
  EXPECT_FALSE(read.samples->channels[0].values.HoldsThousandths());
  // 0.2151 V is 215.1 thousandths, which turns the whole column into floats. The earlier 0.215 is
  // then no longer the exact double, so both are compared as floats.
  EXPECT_FLOAT_EQ(static_cast<float>(read.samples->channels[0].values.At(0)), 0.215f);
  EXPECT_FLOAT_EQ(static_cast<float>(read.samples->channels[0].values.At(1)), 0.2151f);
}

// The flag is set before reading starts, so no second thread and no timing is involved. The text
// is about 3 MB long, enough that a reader which looks at the flag only now and then still comes
// to it. The result must be marked as cancelled, and the count above 0 shows that reading had
// begun.
TEST(KeptCsv, ReadingStopsWhenCancelled) {
  std::string text = "t/s,Ch1/V\n";
  for (int k = 0; k < 200000; ++k) text += std::to_string(k) + ".000,1.000\n";
  ReadProgress progress;
  progress.cancel = true;
  const KeptRead read = ReadKeptCsv(text, &progress);
  EXPECT_TRUE(read.cancelled);
  EXPECT_FALSE(read.samples);
  EXPECT_GT(progress.bytesRead, 0);
}

}  // namespace
