#include "CsvFormat.h"

#include <charconv>
#include <utility>

#include "Readings.h"

namespace {

void AppendInteger(std::string& out, std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
  out.append(digits, result.ptr);
}

// value with at least width digits, zeros in front.
void AppendPadded(std::string& out, std::int64_t value, int width) {
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
  for (auto length = result.ptr - digits; length < width; ++length) out += '0';
  out.append(digits, result.ptr);
}

}  // namespace

void CsvFormat::AppendThousandths(std::string& out, std::int64_t thousandths) const {
  // The sign goes first on its own, so that -5 gives "-0.005" and not "0.00-5".
  std::uint64_t magnitude = static_cast<std::uint64_t>(thousandths);
  if (thousandths < 0) {
    out += '-';
    magnitude = 0 - magnitude;
  }
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), magnitude / 1000);
  out.append(digits, result.ptr);
  out += DecimalMark();
  AppendPadded(out, static_cast<std::int64_t>(magnitude % 1000), 3);
}

void AppendUtcTime(std::string& out, std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto milliseconds = floor<std::chrono::milliseconds>(time);
  const auto day = floor<days>(milliseconds);
  const year_month_day date{day};
  const hh_mm_ss clock{milliseconds - day};
  AppendPadded(out, static_cast<int>(date.year()), 4);
  out += '-';
  AppendPadded(out, static_cast<unsigned>(date.month()), 2);
  out += '-';
  AppendPadded(out, static_cast<unsigned>(date.day()), 2);
  out += 'T';
  AppendPadded(out, clock.hours().count(), 2);
  out += ':';
  AppendPadded(out, clock.minutes().count(), 2);
  out += ':';
  AppendPadded(out, clock.seconds().count(), 2);
  out += '.';
  AppendPadded(out, clock.subseconds().count(), 3);
  out += 'Z';
}

LogRowFormat::LogRowFormat(std::vector<int> channels, DecimalStyle style)
    : channels_(std::move(channels)), format_(style) {}

std::string LogRowFormat::Header() const {
  std::string header = "utc";
  format_.AppendSeparator(header);
  header += "t/s";
  for (const int channel : channels_) {
    format_.AppendSeparator(header);
    header += "Ch";
    AppendInteger(header, channel);
    header += "/V";
  }
  header += '\n';
  return header;
}

// A reading's counts are its volts' thousandths, written as they are.
static_assert(CountsPerVolt == 1000.0);

void LogRowFormat::AppendRow(std::string& out, std::chrono::system_clock::time_point utc,
                             std::chrono::milliseconds sinceStart,
                             std::span<const std::int32_t> counts) const {
  AppendUtcTime(out, utc);
  format_.AppendSeparator(out);
  format_.AppendThousandths(out, sinceStart.count());
  for (const int channel : channels_) {
    format_.AppendSeparator(out);
    format_.AppendThousandths(out, counts[static_cast<std::size_t>(channel - 1)]);
  }
  out += '\n';
}
