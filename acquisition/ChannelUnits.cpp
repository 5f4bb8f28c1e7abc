/*
 * Translates between the key and value entries of a settings section and the table of eight
 * channel units, and renders a voltage as text for display. Reading runs from file section to
 * entries to table, and the first damaged group turns the whole result into an empty table with a
 * problem text. Writing takes the same path backwards and leaves out channels equal to a default
 * ChannelUnit. The key names are spelled out once in each direction, so a change to one must be
 * made in the other.
 */
#include "ChannelUnits.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <ostream>

namespace {

// The order counts: ChannelUnitsFromEntries takes values[0] to values[3] by position as name,
// unit, factor and offset.
const char* const kKeys[] = {"Name", "Unit", "Factor", "Offset"};

}  // namespace

ChannelUnitsReading ChannelUnitsFromEntries(const ProfileEntries& entries) {
  const auto find = [&entries](const QString& key) -> std::optional<QString> {
    // A key that stands twice counts with its first value, and "name3" serves for "Name3".
    for (const auto& [name, value] : entries)
      if (name.compare(key, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
  };
  // The result gets a fresh table, so channels read before the damaged one are dropped as well.
  const auto damaged = [](const QString& problem) { return ChannelUnitsReading{{}, problem}; };
  ChannelUnitsReading reading;
  for (int channel = 1; channel <= 8; ++channel) {
    std::optional<QString> values[4];
    QStringList missing;
    for (int i = 0; i < 4; ++i) {
      const QString key = QString::fromLatin1(kKeys[i]) + QString::number(channel);
      values[i] = find(key);
      if (!values[i]) missing << key;
    }
    // Four missing keys leave the channel at its default; one to three are damage. With only Name3
    // and Unit3 present, the text lists "Factor3, Offset3".
    if (missing.size() == 4) continue;  // a channel never set
    if (!missing.isEmpty())
      return damaged(QCoreApplication::translate("ChannelUnits", "Kanal %1: es fehlt %2")
                         .arg(channel)
                         .arg(missing.join(QStringLiteral(", "))));
    ChannelUnit& unit = reading.table[static_cast<std::size_t>(channel - 1)];
    unit.name = *values[0];
    unit.unit = *values[1];
    const ParsedNumber factor = ParseDecimal(*values[2]);
    if (!factor.value) return damaged(ChannelProblemText(channel, {ChannelField::Factor, factor.error}));
    const ParsedNumber offset = ParseDecimal(*values[3]);
    if (!offset.value) return damaged(ChannelProblemText(channel, {ChannelField::Offset, offset.error}));
    unit.factor = *factor.value;
    unit.offset = *offset.value;
    if (const auto problem = CheckChannelUnit(unit)) return damaged(ChannelProblemText(channel, *problem));
  }
  return reading;
}

ProfileEntries ChannelUnitsEntries(const ChannelUnitTable& table) {
  ProfileEntries entries;
  for (int channel = 1; channel <= 8; ++channel) {
    const ChannelUnit& unit = table[static_cast<std::size_t>(channel - 1)];
    // A group left out reads back as four missing keys, which gives the default unit again, so the
    // round trip holds.
    if (unit == ChannelUnit{}) continue;  // never set: plain volts
    const QString number = QString::number(channel);
    entries.emplace_back(QStringLiteral("Name") + number, unit.name);
    entries.emplace_back(QStringLiteral("Unit") + number, unit.unit);
    entries.emplace_back(QStringLiteral("Factor") + number, SettingsNumber(unit.factor));
    entries.emplace_back(QStringLiteral("Offset") + number, SettingsNumber(unit.offset));
  }
  return entries;
}

ChannelUnitsReading ReadChannelUnits(const QString& fileName, std::ostream& messages) {
  const std::optional<ProfileEntries> entries = ReadSettingsSection(ChannelUnitsSection, fileName, messages);
  // No entries to be had gives an empty table and an empty problem, so nothing is said here.
  if (!entries) return {};
  ChannelUnitsReading reading = ChannelUnitsFromEntries(*entries);
  if (!reading.problem.isEmpty()) {
    messages << "morlu812: "
             << QCoreApplication::translate(
                    "ChannelUnits",
                    "Einstellungsdatei %1, Abschnitt [%2]: %3; die Kanäle gelten ohne Namen und Einheiten.")
                    .arg(fileName, ChannelUnitsSection, reading.problem)
                    .toStdString()
             << '\n';
  }
  return reading;
}

std::optional<QString> WriteChannelUnits(const ChannelUnitTable& table, const QString& fileName) {
  return WriteSettingsSection(ChannelUnitsSection, ChannelUnitsEntries(table), fileName);
}

QString ValueText(const ChannelUnit& unit, double volts) {
  // Without a unit the factor and offset are not applied and the volts show with three decimals.
  // The zero test below uses QString's C locale both ways, so a German decimal comma cannot upset
  // it: -0.0004 becomes "-0.000", which compares equal to 0.
  double value = unit.HasUnit() ? unit.Value(volts) : volts;
  const int decimals = unit.HasUnit() ? UnitDecimals(unit.factor) : 3;
  // A small negative value rounded to zero shows as zero, not "-0,0".
  if (QString::number(value, 'f', decimals).toDouble() == 0.0) value = 0.0;
  return QLocale().toString(value, 'f', decimals) + QLatin1Char(' ') +
         (unit.HasUnit() ? unit.unit : QStringLiteral("V"));
}
