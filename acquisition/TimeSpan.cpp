/*
 * Reads typed time spans in integer arithmetic and formats elapsed seconds. ReadTimeSpanText
 * splits the text into a leading number and a unit, turns the digits on either side of the decimal
 * mark into integers and scales both to milliseconds. A text that fails a step comes back without
 * a span and with the fault that stopped it; ParseTimeSpan passes on the span alone.
 */
#include "TimeSpan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, std::int64_t>, 5> kUnits{{
    {"ms", 1},
    {"s", 1000},
    {"min", 60 * 1000},
    {"h", 60 * 60 * 1000},
    {"d", 24 * 60 * 60 * 1000},
}};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "1.5s" and, as people in German settings write it, "1,5s".
bool IsDecimalMark(char c) {
  return c == '.' || c == ',';
}

}  // namespace

std::optional<std::chrono::milliseconds> ParseTimeSpan(std::string_view text) {
  return ReadTimeSpanText(text).span;
}

TimeSpanReading ReadTimeSpanText(std::string_view text) {
  constexpr TimeSpanReading kNotASpan{{}, TimeSpanFault::NotASpan};
  std::size_t numberEnd = 0;
  while (numberEnd < text.size() && (IsDigit(text[numberEnd]) || IsDecimalMark(text[numberEnd]))) ++numberEnd;
  const std::string_view number = text.substr(0, numberEnd);
  const std::string_view unitText = text.substr(numberEnd);

  std::int64_t unit = 1000;
  // The unit must match to the letter, so "1 s" and "1S" give no span; 0 marks a unit not found.
  if (!unitText.empty()) {
    unit = 0;
    for (const auto& [name, milliseconds] : kUnits)
      if (unitText == name) unit = milliseconds;
    if (unit == 0) return kNotASpan;
  }

  // Whole part and fraction as integers, so that "0.1s" is exactly 100 ms.
  const std::size_t point = number.find_first_of(".,");
  const std::string_view whole = number.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : number.substr(point + 1);
  // An empty text, a bare unit or a lone mark has no digits; "5." and ".5s" have some and pass.
  if (whole.empty() && fraction.empty()) return kNotASpan;
  if (fraction.find_first_of(".,") != std::string_view::npos) return kNotASpan;
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  // More than nine decimals that count are finer than any unit's millisecond (a day has 8.64e7 ms).
  if (fraction.size() > 9) return {{}, TimeSpanFault::FinerThanMillisecond};

  std::int64_t wholeValue = 0;
  if (!whole.empty()) {
    const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), wholeValue);
    if (error == std::errc::result_out_of_range) return {{}, TimeSpanFault::TooLong};
    if (error != std::errc{} || end != whole.data() + whole.size()) return kNotASpan;
  }
  std::int64_t fractionValue = 0;
  std::int64_t fractionScale = 1;
  for (const char digit : fraction) {
    fractionValue = fractionValue * 10 + (digit - '0');
    fractionScale *= 10;
  }

  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // The 1 taken off keeps one whole unit free for the fraction, which adds less than that, so the
  // sum below cannot overflow.
  if (wholeValue > kMax / unit - 1) return {{}, TimeSpanFault::TooLong};
  const std::int64_t fractionUnits = fractionValue * unit;  // fraction < 10^9, unit < 10^8: fits
  // "1.5min" gives 5 × 60000 / 10 = 30000 ms for the fraction; "0.0005s" gives 5 × 1000 over
  // 10000, which leaves a remainder.
  if (fractionUnits % fractionScale != 0) return {{}, TimeSpanFault::FinerThanMillisecond};
  return {std::chrono::milliseconds(wholeValue * unit + fractionUnits / fractionScale), TimeSpanFault::None};
}

// 3725 seconds give "1:02:05".
std::string HoursMinutesSeconds(std::chrono::seconds elapsed) {
  const std::chrono::hh_mm_ss parts{std::max(elapsed, std::chrono::seconds::zero())};
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(parts.hours().count()),
                static_cast<long long>(parts.minutes().count()),
                static_cast<long long>(parts.seconds().count()));
  return text;
}
