#pragma once
// The rows of the files people keep: CSV by RFC 4180, UTF-8, LF line ends. Numbers are made by
// integer arithmetic, never by the process locale: volts with exactly three decimals from counts
// (one count is one millivolt), seconds with three decimals from milliseconds, times in ISO 8601 UTC.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// "." with "," between fields; or "," with ";" between fields, for spreadsheets in German settings.
enum class DecimalStyle { Point, Comma };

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

 private:
  void AppendFixed(std::string& out, std::int64_t value, int decimals) const;

  DecimalStyle style_;
};

// "2026-12-15T21:30:00.020Z".
void AppendUtcTime(std::string& out, std::chrono::system_clock::time_point time);

// How finely t/s is written: milliseconds (three decimals), or microseconds (six) for intervals so
// short that rows a millisecond apart would otherwise look alike.
enum class SecondsPrecision { Milliseconds, Microseconds };

// The header and rows of a log: utc, t/s and one column per chosen channel.
class LogRowFormat {
 public:
  LogRowFormat(std::vector<int> channels, DecimalStyle style,
               SecondsPrecision precision = SecondsPrecision::Milliseconds);

  const CsvFormat& Format() const { return format_; }
  std::string Header() const;  // with its line end
  // counts[k] is channel k + 1's reading. The row goes at the end of out, with its line end.
  void AppendRow(std::string& out, std::chrono::system_clock::time_point utc,
                 std::chrono::microseconds sinceStart, std::span<const std::int32_t> counts) const;

 private:
  std::vector<int> channels_;
  CsvFormat format_;
  SecondsPrecision precision_;
};

// Whether line (without its line end) is a whole row of a log with this header line: the utc time,
// t/s with three or six decimals and one reading with three decimals for each of the header's
// channels. A row cut off within a number, or before its last field, is not. False for a header that
// is not a log's.
bool IsWholeLogRow(std::string_view header, std::string_view line);
