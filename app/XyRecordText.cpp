/*
 * Turns recorded points into clipboard text, with the channel caption function supplying both
 * column headings, so the header matches the diagram's axes.
 */
#include "XyRecordText.h"

#include "NumberFormat.h"

QString XyChannelCaption(int position) {
  return QStringLiteral("Ch%1 in V").arg(position + 1);
}

QString XyRecordText(std::span<const TXYRecord> records, int channelX, int channelY) {
  const QString lineEnd = QStringLiteral("\r\n");
  const QChar tab = QLatin1Char('\t');
  const QLocale locale;  // the user's regional settings, looked up once for the whole text
  QString text = XyChannelCaption(channelX) + tab + XyChannelCaption(channelY) + lineEnd;
  // Twelve characters fit a line like "-1.25", tab, "3.30", CR, LF (5+1+4+2); longer lines just
  // make the string grow.
  text.reserve(text.size() + static_cast<qsizetype>(records.size()) * 12);
  for (const TXYRecord& record : records) {
    text += FormatF(CountsToVolts(record[channelX]), 2, locale);
    text += tab;
    text += FormatF(CountsToVolts(record[channelY]), 2, locale);
    text += lineEnd;
  }
  return text;
}
