// The channels' names and units as the settings file's section gives them: the input's lines are its
// entries ("Name1=Vorlauf"). A section taken must hold up everywhere the table goes: written back to
// the settings file it reads the same, and a log with its columns is a log the file page reads
// again, value for value, whose rows the log's own check finds whole.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "ChannelTable.h"
#include "ChannelUnits.h"
#include "CsvFormat.h"
#include "FuzzSupport.h"
#include "OpenedFileChecks.h"
#include "ReadCsvFile.h"

namespace {

ProfileEntries EntriesOf(std::string_view input) {
  ProfileEntries entries;
  const QString text = QString::fromUtf8(input.data(), static_cast<qsizetype>(input.size()));
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0) entries.emplace_back(line.left(equals), line.mid(equals + 1));
  }
  return entries;
}

// Readings that reach the ends of the converter's range and lie between.
constexpr std::array<std::array<std::int32_t, 8>, 3> kRows{{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {4095, 4095, 4095, 4095, 4095, 4095, 4095, 4095},
    {1, 511, 1022, 1533, 2044, 2555, 3066, 3577},
}};

void CheckLog(const ChannelUnitTable& table, DecimalStyle style, SecondsPrecision precision) {
  std::vector<int> channels(8);
  std::iota(channels.begin(), channels.end(), 1);
  const ChannelTable channelTable(table);
  const std::vector<UnitColumn> units = UnitColumns(channelTable, channels);
  const LogRowFormat format(channels, style, precision, units);
  const std::string header = format.Header();
  std::string text = header;
  const auto start = std::chrono::system_clock::time_point(std::chrono::milliseconds(1767225600000));
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    const std::size_t begin = text.size();
    const auto since = std::chrono::milliseconds(20 * row);
    format.AppendRow(text, start + since, since, kRows[row]);
    const std::string_view line = std::string_view(text).substr(begin, text.size() - begin - 1);
    Require(format.IsWholeRow(line), "a row the log writes is whole to the log");
    Require(IsWholeLogRow(header, line), "a row the log writes is whole to its header");
  }

  const FileRead read = ReadCsvFile(text);
  if (!read.file) std::fprintf(stderr, "%s\n%s\n", text.c_str(), read.error.toStdString().c_str());
  Require(read.file.has_value(), "the file page reads the log");
  CheckFileRead(read, Values::Finite);
  const OpenedFile& samples = *read.file;
  Require(samples.channels.size() == 8 + units.size(), "a column for each channel and unit");
  for (std::size_t k = 0; k < units.size(); ++k) {
    const FileChannel& column = samples.channels[8 + k];
    const ChannelUnit& unit = table[static_cast<std::size_t>(units[k].channel - 1)];
    Require(column.name == channelTable.Numbered(units[k].channel).Name() && column.unit == unit.unit,
            "a unit column's name and unit");
    for (std::size_t row = 0; row < kRows.size(); ++row) {
      const double written = unit.Value(kRows[row][static_cast<std::size_t>(units[k].channel - 1)] / 1000.0);
      // Rounded to the column's decimals, and kept as a float by the reader.
      const double allowed = 0.5 * std::pow(10.0, -units[k].decimals) + std::abs(written) * 1e-7 + 1e-12;
      Require(std::abs(samples.Values(8 + k).At(row) - written) <= allowed, "a unit value read back");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ChannelUnitsReading reading =
      ChannelUnitsFromEntries(EntriesOf(std::string_view(reinterpret_cast<const char*>(data), size)));
  const ChannelUnitTable& table = reading.table;
  if (!reading.problem.isEmpty()) {
    Require(table == ChannelUnitTable{}, "a damaged section is no names and units at all");
    return 0;
  }
  for (const ChannelUnit& unit : table) {
    Require(!CheckChannelUnit(unit), "a channel taken passes the dialog's check");
    Require(!ValueText(unit, 4.095).isEmpty() && !ValueText(unit, -4.095).isEmpty(), "a value shown");
  }
  const ChannelUnitsReading again = ChannelUnitsFromEntries(ChannelUnitsEntries(table));
  Require(again.problem.isEmpty() && again.table == table, "the section written back reads the same");
  for (const DecimalStyle style : {DecimalStyle::Point, DecimalStyle::Comma})
    for (const SecondsPrecision precision : {SecondsPrecision::Milliseconds, SecondsPrecision::Microseconds})
      CheckLog(table, style, precision);
  return 0;
}
