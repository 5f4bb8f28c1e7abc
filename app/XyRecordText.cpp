/*
 * Turns stored XY points into tab-separated text, heading the two columns with the same captions
 * that name a channel by its zero-based position.
 */
#include "XyRecordText.h"

#include "NumberFormat.h"
#include "Readings.h"

QString XyChannelCaption(int position) {
  return QStringLiteral("Ch%1 in V").arg(position + 1);
}

QString XyRecordText(const SampleStore& samples, std::size_t points, int channelX, int channelY) {
  const QString lineEnd = QStringLiteral("\r\n");
  const QChar tab = QLatin1Char('\t');
  const QLocale locale;  // the user's regional settings, looked up once for the whole text
  QString text = XyChannelCaption(channelX) + tab + XyChannelCaption(channelY) + lineEnd;
  // A row such as "1.23", tab, "4.05", CR LF takes 11 characters, so 12 usually spares regrowth;
  // longer numbers still fit, as the string grows.
  text.reserve(text.size() + static_cast<qsizetype>(points) * 12);
  const auto x = static_cast<std::size_t>(channelX), y = static_cast<std::size_t>(channelY);
  for (std::size_t point = 0; point < points; ++point) {
    text += FormatF(CountsToVolts(samples.ThousandthsAt(x, point)), 2, locale);
    text += tab;
    text += FormatF(CountsToVolts(samples.ThousandthsAt(y, point)), 2, locale);
    text += lineEnd;
  }
  return text;
}
