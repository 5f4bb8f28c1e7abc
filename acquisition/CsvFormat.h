#pragma once
// The rows of the files people keep: CSV by RFC 4180, UTF-8, LF line ends. Numbers are made by
// integer arithmetic, never by the process locale: volts with exactly three decimals from counts
// (one count is one millivolt), seconds with three decimals from milliseconds, times in ISO 8601 UTC.
// Values in a channel's unit are rounded by std::to_chars, which knows no locale either.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "MathColumns.h"

// "." with "," between fields; or "," with ";" between fields, for spreadsheets in German settings.
enum class DecimalStyle { Point, Comma };

// What an input's volts go by in every file and output: "Ch3" for channel 3, headed "Ch3/V".
std::string VoltsName(int channel);

// A column of values in a channel's unit, after the volts: factor · volts + offset, rounded to
// decimals, headed "Name/unit".
struct UnitColumn {
  int channel = 1;
  std::string heading;
  double factor = 1.0;
  double offset = 0.0;
  int decimals = 3;
};

class CsvFormat {
 public:
  explicit CsvFormat(DecimalStyle style = DecimalStyle::Point) : style_(style) {}

  char Separator() const { return style_ == DecimalStyle::Point ? ',' : ';'; }
  char DecimalMark() const { return style_ == DecimalStyle::Point ? '.' : ','; }

  // Thousandths as a fixed three-decimal number: 2500 → "2.500", -5 → "-0.005".
  void AppendThousandths(std::string& out, std::int64_t thousandths) const {
    AppendFixed(out, thousandths, 3);
  }
  // Millionths as a fixed six-decimal number: 1500 → "0.001500".
  void AppendMillionths(std::string& out, std::int64_t millionths) const { AppendFixed(out, millionths, 6); }
  void AppendSeparator(std::string& out) const { out += Separator(); }
  // A value rounded to a fixed number of decimals (none: no decimal mark): 21.44 with 1 → "21.4".
  void AppendRounded(std::string& out, double value, int decimals) const;
  // A reading's counts in the column's unit.
  void AppendUnitValue(std::string& out, const UnitColumn& column, std::int32_t counts) const;

 private:
  void AppendFixed(std::string& out, std::int64_t value, int decimals) const;

  DecimalStyle style_;
};

// "2026-12-15T21:30:00.020Z".
void AppendUtcTime(std::string& out, std::chrono::system_clock::time_point time);

// How finely t/s is written: milliseconds (three decimals), or microseconds (six) for intervals so
// short that rows a millisecond apart would otherwise look alike.
enum class SecondsPrecision { Milliseconds, Microseconds };

// The header and rows of a log: utc, t/s, one column per chosen channel in volts, then one per unit
// column, then one per math channel (MathColumns.h), empty where it is a gap.
class LogRowFormat {
 public:
  LogRowFormat(std::vector<int> channels, DecimalStyle style,
               SecondsPrecision precision = SecondsPrecision::Milliseconds,
               std::vector<UnitColumn> units = {}, const MathColumnsPlan& math = {});

  const CsvFormat& Format() const { return format_; }
  std::string Header() const;  // with its line end
  // counts[k] is channel k + 1's reading. The row goes at the end of out, with its line end.
  void AppendRow(std::string& out, std::chrono::system_clock::time_point utc,
                 std::chrono::microseconds sinceStart, std::span<const std::int32_t> counts) const;
  // Whether line (without its line end) is a whole row of this format: as IsWholeLogRow, with each
  // unit column's own decimals, and each math column's or none.
  bool IsWholeRow(std::string_view line) const;

 private:
  std::vector<int> channels_;
  std::vector<UnitColumn> units_;
  // Shared by the copies of a format, which write from one thread.
  std::shared_ptr<MathColumns> math_;
  CsvFormat format_;
  SecondsPrecision precision_;
};

// Whether a column's head is a channel's volts, "Ch1/V" to "Ch8/V". A unit column in volts is
// headed "Druck/V", never like those (CheckChannelUnit).
bool IsVoltsHead(std::string_view head);

// Whether line (without its line end) is a whole row of a log with this header line: the utc time,
// t/s with three or six decimals and one reading with three decimals for each of the header's
// channels. A row cut off within a number, or before its last field, is not. False for a header that
// is not a log's. Any other column is a unit column, whose decimals the header does not tell: any
// fixed number is taken there (LogRowFormat::IsWholeRow knows them).
bool IsWholeLogRow(std::string_view header, std::string_view line);
