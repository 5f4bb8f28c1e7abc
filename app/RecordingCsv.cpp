#include "RecordingCsv.h"

namespace {

QByteArray ToBytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

LogRowFormat TimeCsvRows(DecimalStyle style, const ChannelTable& units) {
  std::vector<int> channels{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<UnitColumn> columns = UnitColumns(units, channels);
  return LogRowFormat(std::move(channels), style, SecondsPrecision::Milliseconds, std::move(columns));
}

std::string TimeCsvHeader(DecimalStyle style) {
  return TimeCsvRows(style).Header();
}

void AppendTimeCsvRow(std::string& out, const LogRowFormat& rows, const TTimeRecord& record,
                      WallTime firstSample) {
  const std::chrono::milliseconds elapsed(record.Elapsed);
  rows.AppendRow(out, firstSample + elapsed, elapsed, record.Values);
}

QByteArray TimeRecordingCsv(std::span<const TTimeRecord> records, WallTime firstSample, DecimalStyle style,
                            const ChannelTable& units) {
  const LogRowFormat rows = TimeCsvRows(style, units);
  std::string text = rows.Header();
  text.reserve(text.size() + records.size() * 90);
  for (const TTimeRecord& record : records) AppendTimeCsvRow(text, rows, record, firstSample);
  return ToBytes(text);
}

QByteArray XyRecordingCsv(std::span<const TXYRecord> records, int channelX, int channelY, DecimalStyle style,
                          const ChannelTable& units) {
  const CsvFormat format(style);
  const std::vector<UnitColumn> columns = UnitColumns(units, {channelX + 1, channelY + 1});
  std::string text = VoltsName(channelX + 1) + "/V" + format.Separator() + VoltsName(channelY + 1) + "/V";
  for (const UnitColumn& column : columns) {
    format.AppendSeparator(text);
    text += column.heading;
  }
  text += '\n';
  text.reserve(text.size() + records.size() * (12 + 10 * columns.size()));
  for (const TXYRecord& record : records) {
    format.AppendThousandths(text, record[static_cast<std::size_t>(channelX)]);
    format.AppendSeparator(text);
    format.AppendThousandths(text, record[static_cast<std::size_t>(channelY)]);
    for (const UnitColumn& column : columns) {
      format.AppendSeparator(text);
      format.AppendUnitValue(text, column, record[static_cast<std::size_t>(column.channel - 1)]);
    }
    text += '\n';
  }
  return ToBytes(text);
}
