#include "RecordingCsv.h"

#include "CsvFormat.h"

namespace {

const LogRowFormat& TimeRows() {
  static const LogRowFormat rows({1, 2, 3, 4, 5, 6, 7, 8}, DecimalStyle::Point);
  return rows;
}

QByteArray ToBytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string TimeCsvHeader() {
  return TimeRows().Header();
}

void AppendTimeCsvRow(std::string& out, const TTimeRecord& record, WallTime firstSample) {
  const std::chrono::milliseconds elapsed(record.Elapsed);
  TimeRows().AppendRow(out, firstSample + elapsed, elapsed, record.Values);
}

QByteArray TimeRecordingCsv(std::span<const TTimeRecord> records, WallTime firstSample) {
  std::string text = TimeCsvHeader();
  text.reserve(text.size() + records.size() * 90);
  for (const TTimeRecord& record : records) AppendTimeCsvRow(text, record, firstSample);
  return ToBytes(text);
}

QByteArray XyRecordingCsv(std::span<const TXYRecord> records, int channelX, int channelY) {
  const CsvFormat format(DecimalStyle::Point);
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
