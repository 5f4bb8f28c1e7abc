#include "RecordingCsv.h"

namespace {

const LogRowFormat& TimeRows(DecimalStyle style) {
  static const LogRowFormat point({1, 2, 3, 4, 5, 6, 7, 8}, DecimalStyle::Point);
  static const LogRowFormat comma({1, 2, 3, 4, 5, 6, 7, 8}, DecimalStyle::Comma);
  return style == DecimalStyle::Point ? point : comma;
}

QByteArray ToBytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string TimeCsvHeader(DecimalStyle style) {
  return TimeRows(style).Header();
}

void AppendTimeCsvRow(std::string& out, const TTimeRecord& record, WallTime firstSample, DecimalStyle style) {
  const std::chrono::milliseconds elapsed(record.Elapsed);
  TimeRows(style).AppendRow(out, firstSample + elapsed, elapsed, record.Values);
}

QByteArray TimeRecordingCsv(std::span<const TTimeRecord> records, WallTime firstSample, DecimalStyle style) {
  std::string text = TimeCsvHeader(style);
  text.reserve(text.size() + records.size() * 90);
  for (const TTimeRecord& record : records) AppendTimeCsvRow(text, record, firstSample, style);
  return ToBytes(text);
}

QByteArray XyRecordingCsv(std::span<const TXYRecord> records, int channelX, int channelY,
                          DecimalStyle style) {
  const CsvFormat format(style);
  std::string text = "Ch" + std::to_string(channelX + 1) + "/V" + format.Separator() + "Ch" +
                     std::to_string(channelY + 1) + "/V\n";
  text.reserve(text.size() + records.size() * 12);
  for (const TXYRecord& record : records) {
    format.AppendThousandths(text, record[static_cast<std::size_t>(channelX)]);
    format.AppendSeparator(text);
    format.AppendThousandths(text, record[static_cast<std::size_t>(channelY)]);
    text += '\n';
  }
  return ToBytes(text);
}
