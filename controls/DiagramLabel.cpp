#include "DiagramLabel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Long enough for any double in fixed notation with as many decimals as LabelDecimals yields
// (at most 309 digits before the point and 309 after it).
using Buffer = std::array<char, 1024>;

std::string_view Chars(Buffer& buffer, double value, std::chars_format format, int precision) {
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  if (error != std::errc{}) return {};
  return {buffer.data(), static_cast<size_t>(end - buffer.data())};
}

bool ReadsAsZero(std::string_view text) {
  return text.find_first_of("123456789") == std::string_view::npos;
}

// Sign (a blank for positive values), one digit, point, one digit, "E", the exponent's sign and
// four exponent digits.
QString Scientific(double value) {
  Buffer buffer;
  std::string_view text = Chars(buffer, std::fabs(value), std::chars_format::scientific, 1);
  const size_t e = text.find('e');
  if (e == std::string_view::npos) return QString::fromLatin1(text.data(), text.size());  // inf, nan
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  QString label = QString::fromLatin1(text.data(), e);
  label.prepend(value < 0 ? QLatin1Char('-') : QLatin1Char(' '));
  label += QLatin1Char('E');
  label += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
  label += QStringLiteral("%1").arg(std::abs(exponent), 4, 10, QLatin1Char('0'));
  return label;
}

QString Fixed(double value, int decimals, int fieldWidth) {
  Buffer buffer;
  std::string_view text = Chars(buffer, value, std::chars_format::fixed, decimals);
  if (text.starts_with('-') && ReadsAsZero(text)) text.remove_prefix(1);
  return QString::fromLatin1(text.data(), text.size()).rightJustified(fieldWidth, QLatin1Char(' '));
}

// The decimals of the exponent form that tell labels `step` apart, up to `largest`: those of the
// step in units of the largest's power of ten, whose labels need the most.
int ExponentDecimals(double largest, double step) {
  double scaled = step / std::pow(10.0, std::floor(std::log10(largest)));
  int decimals = 0;
  for (; decimals < 15 && scaled > 0; ++decimals, scaled *= 10)
    if (std::fabs(scaled - std::nearbyint(scaled)) < 1e-6 * scaled) break;
  return decimals;
}

QString Exponent(double value, int decimals, double step) {
  // A running sum that just misses zero reads as zero, as in the fixed form.
  if (std::fabs(value) < 1e-6 * step) return QStringLiteral("0");
  Buffer buffer;
  const std::string_view text = Chars(buffer, value, std::chars_format::scientific, decimals);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).toUpper();
}

}  // namespace

int LabelDecimals(double axisMin, double axisStep) {
  int decimals = 1;
  const double magnitude = std::fabs(axisMin);
  if (!std::isfinite(magnitude)) throw std::range_error("axis minimum is not finite");
  if (magnitude > 0) decimals = static_cast<int>(std::nearbyint(std::log10(magnitude))) + 1;
  if (axisStep == std::nearbyint(axisStep)) decimals = 0;
  return decimals;
}

QString FormatLabel(double value, int decimals, int fieldWidth) {
  const QString label = decimals < 0 ? Scientific(value) : Fixed(value, decimals, fieldWidth);
  return label.left(kMaxLabelLength);
}

std::vector<QString> AxisLabels(const std::vector<double>& values, int decimals, int fieldWidth, double step,
                                bool exponents) {
  std::vector<QString> fixed;
  fixed.reserve(values.size());
  double largest = 0;
  for (const double value : values) {
    fixed.push_back(FormatLabel(value, decimals, fieldWidth));
    largest = std::max(largest, std::fabs(value));
  }
  if (!exponents || !(largest >= kExponentLabelsFrom) || !std::isfinite(largest) || !(step > 0)) return fixed;
  const int exponentDecimals = ExponentDecimals(largest, step);
  std::vector<QString> shorter;
  shorter.reserve(values.size());
  qsizetype fixedLength = 0, exponentLength = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    shorter.push_back(Exponent(values[k], exponentDecimals, step));
    fixedLength = std::max(fixedLength, fixed[k].size());
    exponentLength = std::max(exponentLength, shorter[k].size());
  }
  return exponentLength < fixedLength ? shorter : fixed;
}
