#pragma once
// sigrok has no unit for an analog channel but volts: a channel in another unit carries it in its
// name ("Vorlauf [°C]"), and the program reads it back out of the name. Every name of a session is
// distinct, since sigrok and PulseView tell channels by their names.

#include <QString>
#include <QStringList>
#include <vector>

struct NameAndUnit {
  QString name;
  QString unit;
};

// The sessions's channel names for these channels, in their order: the name alone for volts,
// "name [unit]" for any other unit (and for volts where the name itself ends in brackets, which
// would otherwise read back as a unit); a name given twice is told apart by " (2)", " (3)" before
// the unit. Control characters become spaces: a name is one line of the metadata.
QStringList SigrokChannelNames(const std::vector<NameAndUnit>& channels);

// A session's channel name as name and unit: "Vorlauf [°C]" is Vorlauf in °C, any other name is
// in volts.
NameAndUnit SigrokNameAndUnit(const QString& sigrokName);

// A metadata value as sigrok's reader (GLib's key files) takes it: a backslash, and a space at
// its start, escaped. And back.
QString EscapeSigrokValue(const QString& value);
QString UnescapeSigrokValue(const QString& value);
