/*
 * Writes log rows as text and recognises whole rows again. AppendRow adds utc, t/s, then the
 * volts, unit and math columns to the caller's string, with integer arithmetic for counts and
 * times and std::to_chars rounding for converted values. The checks split a line at its separators
 * and hold each field against a list of decimals per column, which IsWholeRow takes from its own
 * columns and IsWholeLogRow derives from a header line. A change to the columns' order or decimals
 * has to be made in Header, AppendRow and the checks together.
 */
#include "CsvFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "Readings.h"

namespace {

void AppendInteger(std::string& out, std::int64_t value) {
  // An int64 takes at most 20 characters with its sign, so 24 always do. std::to_chars writes no
  // terminating zero, hence the length from result.ptr.
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
  out.append(digits, result.ptr);
}

// value with at least width digits, zeros in front.
void AppendPadded(std::string& out, std::int64_t value, int width) {
  // Meant for values from 0 up: a minus sign would count as a digit and land behind the zeros, -5
  // in width 3 giving "0-5". Longer numbers are not cut.
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
  for (auto length = result.ptr - digits; length < width; ++length) out += '0';
  out.append(digits, result.ptr);
}

}  // namespace

// Splits the integer at a power of ten, so no floating point rounding comes in: 2500 with 3
// decimals has scale 1000 and gives 2 and 500, "2.500". The mark is written in any case, so
// decimals must be at least 1; the callers pass 3 and 6.
void CsvFormat::AppendFixed(std::string& out, std::int64_t value, int decimals) const {
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // The sign goes first on its own, so that -5 gives "-0.005" and not "0.00-5".
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    out += '-';
    // Negating in unsigned arithmetic gives the right magnitude even for the smallest int64, whose
    // positive counterpart does not fit the signed type.
    magnitude = 0 - magnitude;
  }
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), magnitude / scale);
  out.append(digits, result.ptr);
  out += DecimalMark();
  // The remainder needs its zeros in front: 1005 splits into 1 and 5 and must read "1.005", not
  // "1.5".
  AppendPadded(out, static_cast<std::int64_t>(magnitude % scale), decimals);
}

// std::to_chars writes a point whatever the locale, and the last loop swaps it for the format's
// own mark.
void CsvFormat::AppendRounded(std::string& out, double value, int decimals) const {
  char digits[64];
  const auto result =
      std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) {  // beyond any reading's value; written in full rather than not at all
    out += std::to_string(value);
    return;
  }
  std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
  // A small negative value rounded to zero is written as zero, not "-0.0".
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos) text.remove_prefix(1);
  for (const char c : text) out += c == '.' ? DecimalMark() : c;
}

void CsvFormat::AppendUnitValue(std::string& out, const UnitColumn& column, std::int32_t counts) const {
  // Counts become volts first, then the unit: 214 counts with factor 100, offset 0 and one decimal
  // are 0.214 V and give "21.4".
  AppendRounded(out, column.factor * (counts / CountsPerVolt) + column.offset, column.decimals);
}

void AppendUtcTime(std::string& out, std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Rounding down instead of towards zero keeps the time of day between 0 and 24 hours even before
  // 1970, so AppendPadded gets no negative clock part. The type is written in full because the
  // variable's name already hides it in its own initialiser.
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

std::string VoltsName(int channel) {
  std::string name = "Ch";
  AppendInteger(name, channel);
  return name;
}

// Without math columns the pointer stays null, which Header, AppendRow and IsWholeRow test before
// they touch it.
LogRowFormat::LogRowFormat(std::vector<int> channels, DecimalStyle style, SecondsPrecision precision,
                           std::vector<UnitColumn> units, const MathColumnsPlan& math)
    : channels_(std::move(channels)),
      units_(std::move(units)),
      math_(math.Empty() ? nullptr : std::make_shared<MathColumns>(math)),
      format_(style),
      precision_(precision) {}

std::string LogRowFormat::Header() const {
  std::string header = "utc";
  format_.AppendSeparator(header);
  header += "t/s";
  for (const int channel : channels_) {
    format_.AppendSeparator(header);
    header += VoltsName(channel);
    header += "/V";
  }
  for (const UnitColumn& unit : units_) {
    format_.AppendSeparator(header);
    header += unit.heading;
  }
  if (math_)
    for (const std::string& heading : math_->Plan().headings) {
      format_.AppendSeparator(header);
      header += heading;
    }
  header += '\n';
  return header;
}

// A reading's counts are its volts' thousandths, written as they are.
static_assert(CountsPerVolt == 1000.0);

void LogRowFormat::AppendRow(std::string& out, std::chrono::system_clock::time_point utc,
                             std::chrono::microseconds sinceStart,
                             std::span<const std::int32_t> counts) const {
  AppendUtcTime(out, utc);
  format_.AppendSeparator(out);
  if (precision_ == SecondsPrecision::Microseconds) {
    format_.AppendMillionths(out, sinceStart.count());
  } else {
    // Rounded down, so a row never shows a millisecond that has not passed yet: 1999 µs gives
    // "0.001".
    format_.AppendThousandths(out, std::chrono::floor<std::chrono::milliseconds>(sinceStart).count());
  }
  for (const int channel : channels_) {
    format_.AppendSeparator(out);
    // Channels count from 1 and the span from 0, so channel 3 reads counts[2]. There is no range
    // check: counts must reach up to the highest channel in use, here and for the unit columns.
    format_.AppendThousandths(out, counts[static_cast<std::size_t>(channel - 1)]);
  }
  for (const UnitColumn& unit : units_) {
    format_.AppendSeparator(out);
    format_.AppendUnitValue(out, unit, counts[static_cast<std::size_t>(unit.channel - 1)]);
  }
  if (math_) {
    const double* values = math_->Evaluate(counts);
    for (int m = 0; m < math_->Count(); ++m) {
      // The separator comes before the test for a gap, so a NaN leaves an empty field and the
      // later columns keep their places.
      format_.AppendSeparator(out);
      if (!std::isnan(values[m]))
        format_.AppendRounded(out, values[m], math_->Plan().decimals[static_cast<std::size_t>(m)]);
    }
  }
  out += '\n';
}

namespace {

bool AllDigits(std::string_view text) {
  // Empty text fails, which is how IsFixedNumber turns down "-", ".5" and "5.".
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "2026-12-15T21:30:00.020Z": digits where digits belong, the rest as written.
bool IsUtcTime(std::string_view text) {
  // A '0' in the shape stands for any digit and every other character for itself. Ranges are not
  // looked at, so month 13 would pass.
  constexpr std::string_view kShape = "0000-00-00T00:00:00.000Z";
  if (text.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return false;
  }
  return true;
}

// Digits and, for decimals above 0, the decimal mark and that many digits after it; a minus sign
// allowed. kAnyDecimals takes any number of them.
constexpr int kAnyDecimals = -1;
bool IsFixedNumber(std::string_view text, char mark, int decimals) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t at = text.find(mark);
  if (at == std::string_view::npos) return (decimals == 0 || decimals == kAnyDecimals) && AllDigits(text);
  if (!AllDigits(text.substr(0, at)) || !AllDigits(text.substr(at + 1))) return false;
  // The decimals are what follows the mark: "0.005" has 5 characters with the mark at 1, so 5 - 1
  // - 1 = 3.
  return decimals == kAnyDecimals || static_cast<int>(text.size() - at - 1) == decimals;
}

// Whether line has the utc time, t/s with three or six decimals and one fixed number of the given
// decimals for each further column; from the column emptyFrom of them on, an empty field too.
bool IsRow(std::string_view line, const CsvFormat& format, const std::vector<int>& decimals,
           std::size_t emptyFrom = std::string_view::npos) {
  const char separator = format.Separator();
  // Two channels make four fields and so three separators, 2 + 1. The count turns down a row cut
  // off before its last field, and it also keeps decimals[index - 2] in range in the loop below.
  if (static_cast<std::size_t>(std::count(line.begin(), line.end(), separator)) != decimals.size() + 1)
    return false;
  std::size_t index = 0;
  while (true) {
    const std::size_t end = line.find(separator);
    const std::string_view field = line.substr(0, end);
    // With emptyFrom at its default npos the comparison never holds, so no field may be empty.
    const bool whole = index == 0   ? IsUtcTime(field)
                       : index == 1 ? IsFixedNumber(field, format.DecimalMark(), 3) ||
                                          IsFixedNumber(field, format.DecimalMark(), 6)
                                    : (index - 2 >= emptyFrom && field.empty()) ||
                                          IsFixedNumber(field, format.DecimalMark(), decimals[index - 2]);
    if (!whole) return false;
    if (end == std::string_view::npos) return true;
    line.remove_prefix(end + 1);
    ++index;
  }
}

}  // namespace

bool LogRowFormat::IsWholeRow(std::string_view line) const {
  std::vector<int> decimals(channels_.size(), 3);
  for (const UnitColumn& unit : units_) decimals.push_back(unit.decimals);
  // The math columns start behind the volts and unit columns, and from this index on IsRow takes
  // an empty field as a gap.
  const std::size_t math = decimals.size();
  if (math_) decimals.insert(decimals.end(), math_->Plan().decimals.begin(), math_->Plan().decimals.end());
  return IsRow(line, format_, decimals, math);
}

bool IsVoltsHead(std::string_view head) {
  // The length is compared first, so head[2] is only read when it exists.
  return head.size() == 5 && head.starts_with("Ch") && head[2] >= '1' && head[2] <= '8' &&
         head.ends_with("/V");
}

bool IsWholeLogRow(std::string_view header, std::string_view line) {
  if (!header.empty() && header.back() == '\n') header.remove_suffix(1);
  if (!header.starts_with("utc")) return false;
  // The character after "utc" tells the style: "utc;t/s" means a decimal comma, anything else a
  // decimal point.
  const CsvFormat format(header.size() > 3 && header[3] == ';' ? DecimalStyle::Comma : DecimalStyle::Point);
  std::vector<int> decimals;
  std::size_t index = 0;
  // The last column sets begin to size + 1, which ends the loop. The <= lets a separator at the
  // very end count as one more, empty column.
  for (std::size_t begin = 0; begin <= header.size(); ++index) {
    std::size_t end = header.find(format.Separator(), begin);
    if (end == std::string_view::npos) end = header.size();
    // The first two columns, utc and t/s, get no entry, since IsRow checks them by itself.
    if (index >= 2) decimals.push_back(IsVoltsHead(header.substr(begin, end - begin)) ? 3 : kAnyDecimals);
    begin = end + 1;
  }
  if (index < 2) return false;
  return IsRow(line, format, decimals);
}
