/*
 * Builds the table in one pass, carrying a running time from row to row.
 */
#include "TimeRecordText.h"

#include "NumberFormat.h"
#include "Readings.h"

QString TimeRecordText(const SampleStore& samples, const QLocale& locale) {
  // Names eight channels regardless of Columns(), which sets the fields per row below, so the two
  // must agree.
  QString text = QStringLiteral("t/s\tCh1/V\tCh2/V\tCh3/V\tCh4/V\tCh5/V\tCh6/V\tCh7/V\tCh8/V");
  text.reserve(text.size() + static_cast<qsizetype>(samples.Rows()) * 64);
  const TimeColumn& times = samples.Times();
  std::int64_t elapsed = 0;  // each row's milliseconds, summed from the steps rather than looked up
  for (std::size_t row = 0; row < samples.Rows(); ++row) {
    elapsed = row == 0 ? times.At(0) : elapsed + times.StepAt(row);
    // Written before each row, so an empty store yields the header alone.
    text += QStringLiteral("\r\n");
    // Dividing by a double keeps the fraction: 1500 ms becomes 1.5 s.
    text += FormatG(static_cast<double>(elapsed) / 1000.0, locale);
    for (std::size_t channel = 0; channel < samples.Columns(); ++channel) {
      text += QLatin1Char('\t');
      text += FormatG(CountsToVolts(samples.ThousandthsAt(channel, row)), locale);
    }
  }
  return text;
}
