/*
 * Turns stored samples into CSV text, built up in one std::string and copied into a QByteArray at
 * the end. For time recordings TimeCsvRows fixes the columns; the header, the single row and the
 * whole file take their format from it or are handed one, which keeps them alike. XY recordings
 * put their rows together here, field by field, through CsvFormat.
 */
#include "RecordingCsv.h"

namespace {

QByteArray ToBytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

LogRowFormat TimeCsvRows(DecimalStyle style, const ChannelTable& units) {
  std::vector<int> channels{1, 2, 3, 4, 5, 6, 7, 8};
  // Has to read channels before the next line moves them away.
  std::vector<UnitColumn> columns = UnitColumns(units, channels);
  return LogRowFormat(std::move(channels), style, SecondsPrecision::Milliseconds, std::move(columns));
}

std::string TimeCsvHeader(DecimalStyle style) {
  return TimeCsvRows(style).Header();
}

void AppendTimeCsvRow(std::string& out, const LogRowFormat& rows, std::chrono::milliseconds elapsed,
                      const TChannelValues& values, WallTime firstSample) {
  rows.AppendRow(out, firstSample + elapsed, elapsed, values);
}

QByteArray TimeRecordingCsv(const SampleStore& samples, WallTime firstSample, DecimalStyle style,
                            const ChannelTable& units) {
  const LogRowFormat rows = TimeCsvRows(style, units);
  std::string text = rows.Header();
  text.reserve(text.size() + samples.Rows() * 90);
  TChannelValues values{};
  const TimeColumn& times = samples.Times();
  std::int64_t elapsed = 0;  // each row's milliseconds, summed from the steps rather than looked up
  for (std::size_t row = 0; row < samples.Rows(); ++row) {
    // A first time of 500 and steps of 1000 give 500, 1500, 2500; the sum holds only because the
    // rows are visited in order from 0.
    elapsed = row == 0 ? times.At(0) : elapsed + times.StepAt(row);
    samples.RowThousandths(row, values);
    AppendTimeCsvRow(text, rows, std::chrono::milliseconds(elapsed), values, firstSample);
  }
  return ToBytes(text);
}

QByteArray XyRecordingCsv(const SampleStore& samples, std::size_t points, int channelX, int channelY,
                          DecimalStyle style, const ChannelTable& units) {
  const CsvFormat format(style);
  // Axis positions count from 0, channel numbers from 1: position 2 is channel 3, and
  // column.channel - 1 below leads back to the store's index.
  const std::vector<UnitColumn> columns = UnitColumns(units, {channelX + 1, channelY + 1});
  std::string text = VoltsName(channelX + 1) + "/V" + format.Separator() + VoltsName(channelY + 1) + "/V";
  for (const UnitColumn& column : columns) {
    format.AppendSeparator(text);
    text += column.heading;
  }
  text += '\n';
  // An estimate that spares regrowth, not a limit: 32 bytes a row with two unit columns.
  text.reserve(text.size() + points * (12 + 10 * columns.size()));
  for (std::size_t point = 0; point < points; ++point) {
    format.AppendThousandths(text, samples.ThousandthsAt(static_cast<std::size_t>(channelX), point));
    format.AppendSeparator(text);
    format.AppendThousandths(text, samples.ThousandthsAt(static_cast<std::size_t>(channelY), point));
    for (const UnitColumn& column : columns) {
      format.AppendSeparator(text);
      format.AppendUnitValue(text, column,
                             samples.ThousandthsAt(static_cast<std::size_t>(column.channel - 1), point));
    }
    text += '\n';
  }
  return ToBytes(text);
}
