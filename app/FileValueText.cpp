#include "FileValueText.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "DiagramLabel.h"

namespace {

// The value in the exponent form in the locale's style (1,5E+38), with the digits of the shortest
// text that reads back as it: as its float where `ofFloat`, else as the double.
QString ExponentText(double value, bool ofFloat, const QLocale& locale) {
  std::array<char, 64> digits{};
  char* const first = digits.data();
  char* const last = first + digits.size();
  const char* const end =
      ofFloat ? std::to_chars(first, last, static_cast<float>(value), std::chars_format::scientific).ptr
              : std::to_chars(first, last, value, std::chars_format::scientific).ptr;
  const std::string_view text(first, static_cast<std::size_t>(end - first));
  const std::string_view mantissa = text.substr(0, text.find('e'));
  const std::size_t point = mantissa.find('.');
  return locale.toString(value, 'E',
                         point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1));
}

}  // namespace

// Seconds with `decimals`; from kExponentLabelsFrom on in the exponent form where that is the
// shorter, as the axis labels them.
QString SecondsText(double seconds, int decimals, const QLocale& locale) {
  const QString fixed = locale.toString(seconds, 'f', decimals);
  if (!(std::abs(seconds) >= kExponentLabelsFrom)) return fixed;
  const QString exponent = ExponentText(seconds, false, locale);
  return exponent.size() < fixed.size() ? exponent : fixed;
}

// A value with the decimals its file writes it with; a sigrok session's, which has no text of
// them, in thousandths where it is one (volts as the program writes them), else with the fewest
// decimals that give its float back: the float's own digits, not those of its binary expansion
// ("285.2", not "285.200012").
QString ValueText(const FileChannel& channel, const SampleColumn& values, double value,
                  const QLocale& locale) {
  // From kExponentLabelsFrom on, where only floats get, in the exponent form with the float's own
  // digits: fixed-point would write the 11 to 39 digits of its binary expansion.
  if (std::abs(value) >= kExponentLabelsFrom && std::isfinite(value))
    return ExponentText(value, true, locale);
  int decimals = channel.decimals;
  if (decimals < 0 && values.HoldsThousandths()) decimals = 3;
  if (decimals < 0) {
    // The shortest fixed-point text that reads back as the float; one too long for the buffer
    // is a tiny value, shown with the most decimals.
    std::array<char, 64> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(),
                                            static_cast<float>(value), std::chars_format::fixed);
    const std::string_view text(digits.data(), static_cast<std::size_t>(end - digits.data()));
    const std::size_t point = text.find('.');
    decimals = error != std::errc{}              ? 9
               : point == std::string_view::npos ? 0
                                                 : static_cast<int>(text.size() - point - 1);
  }
  return locale.toString(value, 'f', std::min(decimals, 9));
}
