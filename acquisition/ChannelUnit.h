#pragma once
// What a channel measures: a name ("Vorlauf"), a unit ("°C") and the straight line that turns its
// volts into that unit, value = factor · volts + offset. A channel without a unit shows volts only.
// The rules here are plain functions, shared by the dialog, the settings file and the files written.

#include <QString>

class QLocale;
#include <array>
#include <optional>

// Long enough for "Vorlauf Kessel 2" and "m³/h"; short enough for a column head and a legend.
constexpr int kChannelNameLimit = 24;
constexpr int kChannelUnitLimit = 16;
// The factor's magnitude lies within these bounds, the offset's below the last: a value converted
// from any reading then keeps its decimals (UnitDecimals) in a double and in a file's column.
constexpr double kSmallestFactor = 1e-6;
constexpr double kLargestFactor = 1e6;
constexpr double kLargestOffset = 1e9;

struct ChannelUnit {
  QString name;  // empty: the channel's number ("Ch3")
  QString unit;  // empty: no unit; the channel is written and shown in volts only
  double factor = 1.0;
  double offset = 0.0;

  bool HasUnit() const { return !unit.isEmpty(); }
  double Value(double volts) const { return factor * volts + offset; }
  bool operator==(const ChannelUnit&) const = default;
};

// Channel k + 1 at index k: the inputs' names, units and conversions.
using ChannelUnitTable = std::array<ChannelUnit, 8>;

// How many decimals a value in the unit is given: as many as one count (a millivolt) moves it,
// factor 100 → 1, factor 1 → 3, factor 0.001 → 6; at most 9.
int UnitDecimals(double factor);

struct LinearConversion {
  double factor = 1.0;
  double offset = 0.0;
};
// The line through (volts1, value1) and (volts2, value2); nothing when the two voltages are equal.
std::optional<LinearConversion> ConversionFromPoints(double volts1, double value1, double volts2,
                                                     double value2);

// A number as a person types it, with a decimal point or a decimal comma ("1,5", "-0.25", "2e3").
// Refused, with a German reason: nothing, text, both marks at once ("1,5.3"), infinity, NaN.
struct ParsedNumber {
  std::optional<double> value;
  QString error;  // "ist keine Zahl", when value is empty
};
ParsedNumber ParseDecimal(const QString& text);
// A number a person types under the locale's settings, as ParseDecimal takes it; but one that reads
// as another number when its mark is the locale's thousands separator ("1,000" under English
// settings, "1.000" under German ones) is refused, with both ways to write it unmistakably.
ParsedNumber ParseTypedNumber(const QString& text, const QLocale& locale);

// A number for the settings file: the shortest form that reads back the same, with a point.
QString SettingsNumber(double value);

// Which of a channel's fields is wrong, and why.
enum class ChannelField { Name, Unit, Factor, Offset, Volts1, Value1, Volts2, Value2 };
struct ChannelProblem {
  ChannelField field = ChannelField::Name;
  QString reason;
};
// The field's German label: "Faktor", "Einheit", "U₁" ...
QString ChannelFieldLabel(ChannelField field);
// "Kanal 3, Faktor: der Faktor darf nicht 0 sein".
QString ChannelProblemText(int channel, const ChannelProblem& problem);

// What is wrong with a channel's entries, if anything: a name or unit too long or holding a
// character that would split a CSV column, a column that would be headed like a column of volts
// ("Ch3/V"), a factor of 0 or beyond the bounds, an offset beyond them, a number that is none.
std::optional<ChannelProblem> CheckChannelUnit(const ChannelUnit& unit);
// "Ch1" … "Ch8": an input named by its number, as the volt columns head it.
bool IsInputNumber(const QString& name);
