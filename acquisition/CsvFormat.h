#pragma once
// The rows of the files people keep: CSV by RFC 4180, UTF-8, LF line ends. Numbers are made by
// integer arithmetic, never by the process locale: volts with exactly three decimals from counts
// (one count is one millivolt), seconds with three decimals from milliseconds, times in ISO 8601 UTC.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// "." with "," between fields; or "," with ";" between fields, for spreadsheets in German settings.
enum class DecimalStyle { Point, Comma };

class CsvFormat {
 public:
  explicit CsvFormat(DecimalStyle style = DecimalStyle::Point) : style_(style) {}

  char Separator() const { return style_ == DecimalStyle::Point ? ',' : ';'; }
  char DecimalMark() const { return style_ == DecimalStyle::Point ? '.' : ','; }

  // Thousandths as a fixed three-decimal number: 2500 → "2.500", -5 → "-0.005".
  void AppendThousandths(std::string& out, std::int64_t thousandths) const;
  void AppendSeparator(std::string& out) const { out += Separator(); }

 private:
  DecimalStyle style_;
};

// "2026-12-15T21:30:00.020Z".
void AppendUtcTime(std::string& out, std::chrono::system_clock::time_point time);

// The header and rows of a log: utc, t/s and one column per chosen channel.
class LogRowFormat {
 public:
  LogRowFormat(std::vector<int> channels, DecimalStyle style);

  const CsvFormat& Format() const { return format_; }
  std::string Header() const;  // with its line end
  // counts[k] is channel k + 1's reading. The row goes at the end of out, with its line end.
  void AppendRow(std::string& out, std::chrono::system_clock::time_point utc,
                 std::chrono::milliseconds sinceStart, std::span<const std::int32_t> counts) const;

 private:
  std::vector<int> channels_;
  CsvFormat format_;
};
