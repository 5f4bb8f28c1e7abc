#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "CsvFormat.h"

namespace {

using namespace std::chrono;

// The process locales users run under, the digits must come out the same in each.
constexpr const char* kLocales[] = {"C", "de_DE.UTF-8", "ps_AF.UTF-8"};

class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
    active_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ProcessLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  bool Active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

const system_clock::time_point kWhen = sys_days{2026y / December / 15} + 21h + 30min + 20ms;

TEST(CsvFormat, VoltsFromCountsExactlyInBothStyles) {
  struct {
    std::int32_t counts;
    const char* point;
    const char* comma;
  } cases[] = {
      {0, "0.000", "0,000"},    {7, "0.007", "0,007"},       {2500, "2.500", "2,500"},
      {4095, "4.095", "4,095"}, {4335, "4.335", "4,335"},    {1001, "1.001", "1,001"},
      {-5, "-0.005", "-0,005"}, {-1200, "-1.200", "-1,200"},
  };
  for (const char* locale : kLocales) {
    const ProcessLocale scope(locale);
    if (!scope.Active()) continue;  // ./test generates the locales; a bare machine may lack them
    for (const auto& c : cases) {
      std::string point, comma;
      CsvFormat(DecimalStyle::Point).AppendThousandths(point, c.counts);
      CsvFormat(DecimalStyle::Comma).AppendThousandths(comma, c.counts);
      EXPECT_EQ(point, c.point) << c.counts << " under " << locale;
      EXPECT_EQ(comma, c.comma) << c.counts << " under " << locale;
    }
  }
}

TEST(CsvFormat, UtcTimesWithMilliseconds) {
  struct {
    system_clock::time_point time;
    const char* text;
  } cases[] = {
      {kWhen, "2026-12-15T21:30:00.020Z"},
      {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
      {sys_days{2028y / February / 29} + 23h + 59min + 59s + 999ms, "2028-02-29T23:59:59.999Z"},
      {sys_days{2026y / January / 1} + 1500us, "2026-01-01T00:00:00.001Z"},  // cut, not rounded
  };
  for (const auto& c : cases) {
    std::string text;
    AppendUtcTime(text, c.time);
    EXPECT_EQ(text, c.text);
  }
}

TEST(LogRowFormat, HeaderAndRowForChosenChannels) {
  const std::int32_t counts[8] = {0, 4095, 4335, 2500, 1, 20, 300, 4000};
  struct {
    std::vector<int> channels;
    DecimalStyle style;
    const char* header;
    const char* row;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8},
       DecimalStyle::Point,
       "utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Ch6/V,Ch7/V,Ch8/V\n",
       "2026-12-15T21:30:00.020Z,86399.984,0.000,4.095,4.335,2.500,0.001,0.020,0.300,4.000\n"},
      {{2, 8},
       DecimalStyle::Point,
       "utc,t/s,Ch2/V,Ch8/V\n",
       "2026-12-15T21:30:00.020Z,86399.984,4.095,4.000\n"},
      {{3}, DecimalStyle::Comma, "utc;t/s;Ch3/V\n", "2026-12-15T21:30:00.020Z;86399,984;4,335\n"},
  };
  for (const auto& c : cases) {
    const LogRowFormat format(c.channels, c.style);
    EXPECT_EQ(format.Header(), c.header);
    std::string row = "kept|";
    format.AppendRow(row, kWhen, 86399984ms, counts);
    EXPECT_EQ(row, std::string("kept|") + c.row);
  }
}

// At short intervals t/s carries microseconds; otherwise they are cut off, not rounded.
TEST(LogRowFormat, SecondsInMicrosecondsWhenAsked) {
  const std::int32_t counts[8] = {};
  struct {
    SecondsPrecision precision;
    DecimalStyle style;
    microseconds since;
    const char* seconds;
  } cases[] = {
      {SecondsPrecision::Microseconds, DecimalStyle::Point, 1999us, ",0.001999,"},
      {SecondsPrecision::Microseconds, DecimalStyle::Comma, 86399984001us, ";86399,984001;"},
      {SecondsPrecision::Milliseconds, DecimalStyle::Point, 1999us, ",0.001,"},
  };
  for (const auto& c : cases) {
    std::string row;
    LogRowFormat({1}, c.style, c.precision).AppendRow(row, kWhen, c.since, counts);
    EXPECT_NE(row.find(c.seconds), std::string::npos) << row;
  }
}

// What counts as a whole row when a file's last line lacks its line end: the header's fields, each
// a whole number in the log's format.
// After the volts, a column in each unit: rounded to its own decimals, in the file's decimal style
// whatever the process locale, and never "-0.0".
TEST(LogRowFormat, UnitColumnsAfterTheVolts) {
  const std::vector<UnitColumn> units = {
      {1, "Vorlauf/°C", 100, 0, 1}, {2, "Zähler/imp", 1000, -2500, 0}, {2, "Ch2/bar", -2.5, 1.25, 3}};
  const std::array<std::int32_t, 8> counts = {2145, 500, 0, 0, 0, 0, 0, 0};
  struct {
    DecimalStyle style;
    const char* header;
    const char* row;
  } cases[] = {
      {DecimalStyle::Point, "utc,t/s,Ch1/V,Ch2/V,Vorlauf/°C,Zähler/imp,Ch2/bar\n",
       "2026-12-15T21:30:00.020Z,0.020,2.145,0.500,214.5,-2000,0.000\n"},
      {DecimalStyle::Comma, "utc;t/s;Ch1/V;Ch2/V;Vorlauf/°C;Zähler/imp;Ch2/bar\n",
       "2026-12-15T21:30:00.020Z;0,020;2,145;0,500;214,5;-2000;0,000\n"},
  };
  for (const char* locale : kLocales) {
    const ProcessLocale active(locale);
    if (!active.Active()) continue;
    for (const auto& c : cases) {
      const LogRowFormat format({1, 2}, c.style, SecondsPrecision::Milliseconds, units);
      EXPECT_EQ(format.Header(), c.header) << locale;
      std::string row;
      format.AppendRow(row, kWhen, 20ms, counts);
      EXPECT_EQ(row, c.row) << locale;
      row.pop_back();
      EXPECT_TRUE(format.IsWholeRow(row)) << row;
      // Torn within the last column: a number with fewer digits than its column has is no row.
      row.pop_back();
      EXPECT_FALSE(format.IsWholeRow(row)) << row;
    }
  }
  const LogRowFormat oneDecimal({1}, DecimalStyle::Point, SecondsPrecision::Milliseconds, {units[0]});
  EXPECT_TRUE(oneDecimal.IsWholeRow("2026-12-15T21:30:00.020Z,0.020,2.145,214.5"));
  EXPECT_FALSE(oneDecimal.IsWholeRow("2026-12-15T21:30:00.020Z,0.020,2.145,214"));
  EXPECT_FALSE(oneDecimal.IsWholeRow("2026-12-15T21:30:00.020Z,0.020,2.145,214.50"));
  // From the header alone, the unit columns' decimals are not known; any fixed number is taken.
  EXPECT_TRUE(IsWholeLogRow("utc,t/s,Ch1/V,Vorlauf/°C", "2026-12-15T21:30:00.020Z,0.020,2.145,214"));
  EXPECT_FALSE(IsWholeLogRow("utc,t/s,Ch1/V,Vorlauf/°C", "2026-12-15T21:30:00.020Z,0.020,2.145,"));
}

TEST(LogRowFormat, WholeRows) {
  struct {
    const char* header;
    std::string line;
    bool whole;
  } cases[] = {
      {"utc,t/s,Ch1/V,Ch2/V\n", "2026-12-15T21:30:00.020Z,1.000,2.500,4.095", true},
      {"utc,t/s,Ch1/V,Ch2/V", "2026-12-15T21:30:00.020Z,0.001999,2.500,4.095", true},
      {"utc;t/s;Ch1/V", "2026-12-15T21:30:00.020Z;1,000;2,500", true},
      {"utc,t/s,Ch1/V,Ch2/V", "2026-12-15T21:30:00.020Z,1.000,2.500,4.09", false},
      {"utc,t/s,Ch1/V,Ch2/V", "2026-12-15T21:30:00.020Z,1.000,2.500,4.", false},
      {"utc,t/s,Ch1/V,Ch2/V", "2026-12-15T21:30:00.020Z,1.000,2.500", false},
      {"utc,t/s,Ch1/V,Ch2/V", "2026-12-15T21:30:00.020Z,1.000,2.500,4.095,1.000", false},
      {"utc,t/s,Ch1/V", "2026-12-15T21:30:00.0", false},
      {"utc,t/s,Ch1/V", "2026-12-15T21:30:00.020Z,1.0000,2.500", false},
      {"utc,t/s,Ch1/V", std::string("2026-12-15T21:30:00.020Z,1.000,2.5\0\0", 36),
       false},                                // a power cut's zeros
      {"Ch1/V,Ch2/V", "2.500,4.095", false},  // no log's header
      // A unit column in volts is headed like the volts but has its unit's decimals.
      {"utc,t/s,Ch1/V,Druck/V", "2026-12-15T21:30:00.020Z,1.000,2.500,1.2500", true},
      {"utc;t/s;Ch1/V;Ch1 /V", "2026-12-15T21:30:00.020Z;1,000;2,500;25", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsWholeLogRow(c.header, c.line), c.whole) << c.header << " | " << c.line;
}

}  // namespace
