/*
 * Turns the math channels into numbered settings keys and back, and reads and writes them as a
 * section of the settings file. MathChannelsFromEntries collects the keys into groups and accepts
 * them only if the groups are complete and numbered from 1 without a gap. ReadMathChannels then
 * compiles the result once, just to report faulty expressions; the definitions are returned as
 * they were read.
 */
#include "MathChannelSettings.h"

#include <QCoreApplication>
#include <QStringList>
#include <map>
#include <ostream>
#include <sstream>

namespace {

// The order fixes each key's slot in a group, and MathChannel is filled from the slots in the same
// order.
const char* const kKeys[] = {"Name", "Unit", "Expression"};

}  // namespace

MathChannelsReading MathChannelsFromEntries(const ProfileEntries& entries) {
  // Each group's keys by its number; a key of no group is left alone, as [Kanaele] leaves them.
  std::map<int, std::array<std::optional<QString>, 3>> groups;
  for (const auto& [key, value] : entries) {
    for (int k = 0; k < 3; ++k) {
      const QString stem = QString::fromLatin1(kKeys[k]);
      if (!key.startsWith(stem, Qt::CaseInsensitive)) continue;
      bool number = false;
      const int n = key.mid(stem.size()).toInt(&number);
      // Comparing with the number written anew lets "Name1" through but not "Name01" or "Name+1".
      // If a key occurs twice, the later value stays.
      if (number && n >= 1 && key.mid(stem.size()) == QString::number(n))
        groups[n][static_cast<std::size_t>(k)] = value;
    }
  }
  const auto damaged = [](const QString& problem) { return MathChannelsReading{{}, problem}; };
  MathChannelsReading reading;
  // The map runs through the numbers in rising order, so the first mismatch is the gap: with
  // groups 1 and 3, the 3 meets an expected 2 and channel 2 is reported missing.
  int expected = 1;
  for (const auto& [n, values] : groups) {
    if (n != expected)
      return damaged(
          QCoreApplication::translate("MathChannelSettings", "es fehlt Rechenkanal %1").arg(expected));
    ++expected;
    // Gathers all the missing keys of the group for one message. A key that is there with an empty
    // value is not missing.
    QStringList missing;
    for (int k = 0; k < 3; ++k)
      if (!values[static_cast<std::size_t>(k)]) missing << QString::fromLatin1(kKeys[k]) + QString::number(n);
    if (!missing.isEmpty())
      return damaged(QCoreApplication::translate("MathChannelSettings", "Rechenkanal %1: es fehlt %2")
                         .arg(n)
                         .arg(missing.join(QStringLiteral(", "))));
    reading.channels.push_back({*values[0], *values[1], *values[2]});
  }
  return reading;
}

// Numbers the channels from 1 by their place in the list. An empty unit is written too, since
// reading treats an absent key as damage.
ProfileEntries MathChannelsEntries(const std::vector<MathChannel>& channels) {
  ProfileEntries entries;
  for (std::size_t m = 0; m < channels.size(); ++m) {
    const QString number = QString::number(m + 1);
    entries.emplace_back(QStringLiteral("Name") + number, channels[m].name);
    entries.emplace_back(QStringLiteral("Unit") + number, channels[m].unit);
    entries.emplace_back(QStringLiteral("Expression") + number, channels[m].expression);
  }
  return entries;
}

MathChannelsReading ReadMathChannels(const QString& fileName, const std::array<QString, 8>& inputNames,
                                     std::ostream& messages) {
  const std::optional<ProfileEntries> entries = ReadSettingsSection(MathChannelsSection, fileName, messages);
  if (!entries) return {};
  MathChannelsReading reading = MathChannelsFromEntries(*entries);
  const auto say = [&](const QString& what) {
    // The three texts are filled in by one call, so a "%" in the file name is not taken for a
    // placeholder.
    messages << "morlu812: "
             << QCoreApplication::translate("MathChannelSettings", "Einstellungsdatei %1, Abschnitt [%2]: %3")
                    .arg(fileName, MathChannelsSection, what)
                    .toStdString()
             << '\n';
  };
  if (!reading.problem.isEmpty()) {
    say(QCoreApplication::translate("MathChannelSettings", "%1; es gelten keine Rechenkanäle.")
            .arg(reading.problem));
    return reading;
  }
  // Lives only for this check; a channel with a problem stays in the reading.
  const MathChannels compiled(inputNames, reading.channels);
  for (int m = 0; m < compiled.Count(); ++m)
    if (const auto& problem = compiled.Problems()[static_cast<std::size_t>(m)])
      say(QCoreApplication::translate("MathChannelSettings", "Rechenkanal %1 (%2): %3; er bleibt leer.")
              .arg(m + 1)
              .arg(reading.channels[static_cast<std::size_t>(m)].name, MathProblemText(*problem)));
  return reading;
}

std::optional<QString> WriteMathChannels(const std::vector<MathChannel>& channels, const QString& fileName) {
  if (channels.empty()) {
    // Takes the messages of this trial read, which only asks whether there is a section to
    // replace, and drops them.
    std::ostringstream unsaid;
    if (!ReadSettingsSection(MathChannelsSection, fileName, unsaid)) return std::nullopt;
  }
  return WriteSettingsSection(MathChannelsSection, MathChannelsEntries(channels), fileName);
}
