#include "KeptCursor.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "Diagram.h"
#include "DiagramLabel.h"
#include "KeptCurves.h"
#include "WallClockAxis.h"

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

}  // namespace

// Indexes are ints, so rows past INT_MAX are out of the cursor's reach. Without samples the count
// is 0, which makes NearestTo return -1 before it touches them.
int KeptCursorSource::Count() const {
  return samples_ ? static_cast<int>(std::min<std::size_t>(samples_->Rows(), INT_MAX)) : 0;
}

int KeptCursorSource::NearestTo(QPoint pixel) const {
  if (Count() == 0) return -1;
  const TDiagramScale& s = diagram_.Scale();
  if (s.PlotWidth <= 0) return -1;
  const double x = XValueAt(s, pixel.x());
  if (samples_->Times().Empty()) return std::clamp(static_cast<int>(std::lround(x)), 0, Count() - 1);
  const auto ticks = static_cast<std::int64_t>(std::llround(x * samples_->Times().TicksPerSecond()));
  return static_cast<int>(std::min<std::size_t>(samples_->Times().Nearest(samples_->Times().At(0) + ticks),
                                                static_cast<std::size_t>(Count() - 1)));
}

CursorReadout KeptCursorSource::ReadoutAt(int index) const {
  const QLocale locale;
  const auto row = static_cast<std::size_t>(index);
  const double x = KeptAxisValue(*samples_, row);
  CursorReadout readout;
  readout.Line = true;
  int column = -1;
  try {
    column = diagram_.MapX(x);
  } catch (const DiagramMappingError&) {
  }
  readout.Mark = QPoint(column, 0);
  const int decimals = samples_->Times().TicksPerSecond() > 1000 ? 6 : 3;
  readout.Texts.push_back(
      {samples_->Times().Empty()
           ? QCoreApplication::translate("FilePage", "Punkt %1").arg(index + 1)
           : QCoreApplication::translate("FilePage", "t = %1 s").arg(SecondsText(x, decimals, locale)),
       diagram_.ColorText()});
  // The time of day as well where the file says when it began.
  if (samples_->firstUtc && !samples_->Times().Empty())
    readout.Texts.push_back({WallClockText(*samples_->firstUtc, x, decimals), diagram_.ColorText()});
  for (const KeptCurve& curve : curves_) {
    const FileChannel& channel = samples_->channels[curve.Channel];
    const SampleColumn& values = samples_->Values(curve.Channel);
    const double value = values.At(row);
    const TColor colour = curve.Colour;
    readout.Texts.push_back({QCoreApplication::translate("FilePage", "%1 = %2 %3")
                                 .arg(channel.name, ValueText(channel, values, value, locale), channel.unit),
                             colour});
    try {
      readout.Dots.push_back({QPoint(column, diagram_.MapY(curve.At(*samples_, row))), colour});
    } catch (const DiagramMappingError&) {
    }
  }
  return readout;
}
