/*
 * Builds the table in one string, each line break written before its record, so an empty recording
 * gives the header alone.
 */
#include "TimeRecordText.h"

#include "NumberFormat.h"

QString TimeRecordText(std::span<const TTimeRecord> records, const QLocale& locale) {
  QString text = QStringLiteral("t/s\tCh1/V\tCh2/V\tCh3/V\tCh4/V\tCh5/V\tCh6/V\tCh7/V\tCh8/V");
  // An estimate of 64 characters per record; longer lines merely make the string grow.
  text.reserve(text.size() + static_cast<qsizetype>(records.size()) * 64);
  for (const TTimeRecord& record : records) {
    text += QStringLiteral("\r\n");
    text += FormatG(record.Elapsed / 1000.0, locale);
    for (const std::int32_t value : record.Values) {
      text += QLatin1Char('\t');
      text += FormatG(CountsToVolts(value), locale);
    }
  }
  return text;
}
