#include "NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Enough digits of the exact binary value that rounding at the digits we keep never depends on
// the conversion's own rounding further out.
constexpr int kGuardDigits = 40;

// The digits of |value| with a '.' as the point whatever the process locale says (snprintf follows
// LC_NUMERIC, which the window system sets from the environment at start).
std::string Chars(double value, std::chars_format format, int precision) {
  // Fixed notation of the largest double: 309 integer digits, the point and the decimals.
  std::string text(330 + static_cast<std::size_t>(precision), '\0');
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), std::fabs(value), format, precision);
  text.resize(error == std::errc{} ? static_cast<std::size_t>(end - text.data()) : 0);
  return text;
}

// Rounds a string of decimal digits to `keep` digits, half away from zero; returns whether a carry
// came out of the leading digit.
bool RoundDigits(std::string& digits, std::size_t keep) {
  if (digits.size() <= keep) {
    digits.append(keep - digits.size(), '0');
    return false;
  }
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return false;
  for (std::size_t i = keep; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

QString Separator(const QLocale& locale) {
  return locale.decimalPoint();
}

QString NonFinite(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

}  // namespace

QString FormatF(double value, int decimals, const QLocale& locale) {
  if (!std::isfinite(value)) return NonFinite(value);
  decimals = std::max(decimals, 0);
  const std::string text = Chars(value, std::chars_format::fixed, decimals + kGuardDigits);
  const auto point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1);
  const std::size_t integerDigits = point;
  const bool carried = RoundDigits(digits, integerDigits + decimals);
  const std::size_t whole = integerDigits + (carried ? 1 : 0);
  QString result = QString::fromLatin1(digits.substr(0, whole));
  if (decimals > 0) result += Separator(locale) + QString::fromLatin1(digits.substr(whole));
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  return (value < 0 && !zero ? QStringLiteral("-") : QString()) + result;
}

QString FormatG(double value, const QLocale& locale) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0) return QStringLiteral("0");
  constexpr int kPrecision = 15;
  const std::string text = Chars(value, std::chars_format::scientific, kPrecision + kGuardDigits);
  const auto e = text.find('e');  // d.dddde±xx
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  const char* sign = text.data() + e + 1;
  const char* exponentStart = sign + (*sign == '+' ? 1 : 0);
  int exponent = 0;
  std::from_chars(exponentStart, text.data() + text.size(), exponent);
  if (RoundDigits(digits, kPrecision)) {
    digits.pop_back();
    ++exponent;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  QString result;
  if (exponent < -5 || exponent >= kPrecision) {
    result = QString::fromLatin1(digits.substr(0, 1));
    if (digits.size() > 1) result += Separator(locale) + QString::fromLatin1(digits.substr(1));
    result += QStringLiteral("E%1").arg(exponent);
  } else if (exponent < 0) {
    result = QStringLiteral("0") + Separator(locale) + QString(-exponent - 1, QLatin1Char('0')) +
             QString::fromLatin1(digits);
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      result = QString::fromLatin1(digits) +
               QString(static_cast<qsizetype>(whole - digits.size()), QLatin1Char('0'));
    } else {
      result = QString::fromLatin1(digits.substr(0, whole)) + Separator(locale) +
               QString::fromLatin1(digits.substr(whole));
    }
  }
  return (value < 0 ? QStringLiteral("-") : QString()) + result;
}
