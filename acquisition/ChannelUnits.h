#pragma once
// The eight inputs' names and units (the channel table's, ChannelTable.h), kept in the settings
// file's section [Kanaele], apart from the section the live view's period stands in:
//
//   [Kanaele]
//   Name1=Vorlauf
//   Unit1=°C
//   Factor1=100
//   Offset1=0
//
// one group of four keys for each channel that has been set, numbers with a decimal point. A
// section that is damaged (a key of a group missing, text where a number belongs, a factor of 0, a
// unit too long) is taken as no names and units at all, and said once, rather than half of it.

#include <QString>
#include <iosfwd>
#include <optional>

#include "ChannelUnit.h"
#include "Profile.h"

inline const QString ChannelUnitsSection = QStringLiteral("Kanaele");

// The table in the section's entries; a problem (German, naming the channel and key) when they do
// not make one, and then the table has no names and units.
struct ChannelUnitsReading {
  ChannelUnitTable table;
  QString problem;
};
ChannelUnitsReading ChannelUnitsFromEntries(const ProfileEntries& entries);
// The keys of each channel that has a name, a unit or a conversion.
ProfileEntries ChannelUnitsEntries(const ChannelUnitTable& table);

// The settings file's section; a missing file or section is no names and units, and no problem. A
// problem is also said on messages, once, as one line.
ChannelUnitsReading ReadChannelUnits(const QString& fileName, std::ostream& messages);
// Replaces the section in the settings file; the German reason when it cannot be written.
std::optional<QString> WriteChannelUnits(const ChannelUnitTable& table, const QString& fileName);

// The value with its unit in the process locale: "21,4 °C" under German settings; volts for a
// channel without a unit, "2,500 V".
QString ValueText(const ChannelUnit& unit, double volts);
