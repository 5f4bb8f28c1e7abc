/*
 * Holds the rules for a channel's name, unit and straight-line conversion: reading numbers as
 * typed, deriving factor and offset from two points, choosing decimals and checking a finished
 * entry. The functions keep no state between calls and report a bad entry through their result,
 * with a German reason where a person is to read it. ParseTypedNumber only adds a test for
 * ambiguous marks and leaves the rest to ParseDecimal. CheckChannelUnit judges a whole ChannelUnit
 * and stops at the first problem.
 */
#include "ChannelUnit.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// A character that would end or split a CSV field (either style), or that a line cannot hold.
bool SplitsColumns(QChar c) {
  return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"') ||
         c.category() == QChar::Other_Control;
}

// The length is tested before the characters, and a text of exactly limit passes. size() counts
// UTF-16 code units, so "m³/h" is 4. The text in what opens the sentence and has to be translated
// already.
std::optional<QString> TextProblem(const QString& text, int limit, const QString& what) {
  if (text.size() > limit)
    return QCoreApplication::translate("ChannelUnit", "%1 darf höchstens %2 Zeichen lang sein, hat aber %3")
        .arg(what)
        .arg(limit)
        .arg(text.size());
  if (std::any_of(text.begin(), text.end(), SplitsColumns))
    return QCoreApplication::translate(
               "ChannelUnit",
               "%1 darf weder Komma, Semikolon, Anführungszeichen noch Steuerzeichen enthalten "
               "(sie trennen die Spalten der CSV-Dateien)")
        .arg(what);
  return std::nullopt;
}

}  // namespace

// Traced for factor 0.5: log10 is about -0.301, 3 + 0.301 rounds up to 4 decimals, enough to show
// the step of 0.0005 that one count makes.
int UnitDecimals(double factor) {
  // One count is a thousandth of a volt; the small allowance keeps 100 at 1 and not 2 when the
  // logarithm comes out a hair above 2.
  const double decimals = std::ceil(3.0 - std::log10(std::abs(factor)) - 1e-9);
  // A factor of 0 gives infinity and NaN stays NaN; both must be caught before the cast, as
  // converting them to int is undefined.
  if (!std::isfinite(decimals)) return 3;
  // A factor of 1e6 comes to -3 and is raised to 0.
  return std::clamp(static_cast<int>(decimals), 0, 9);
}

std::optional<LinearConversion> ConversionFromPoints(double volts1, double value1, double volts2,
                                                     double value2) {
  // Equal voltages would divide by zero below. Equal values are let through and give a factor of
  // 0, which CheckChannelUnit refuses.
  if (volts1 == volts2) return std::nullopt;
  // With 1 V for 0 and 5 V for 100 the factor is 100 / 4 = 25 and the offset 0 - 25 · 1 = -25.
  const double factor = (value2 - value1) / (volts2 - volts1);
  return LinearConversion{factor, value1 - factor * volts1};
}

ParsedNumber ParseDecimal(const QString& text) {
  QString number = text.trimmed();
  if (number.isEmpty())
    return {std::nullopt, QCoreApplication::translate("ChannelUnit", "es fehlt eine Zahl")};
  // Made before the comma is replaced, so that messages quote the number as it was typed.
  const QString shown = QStringLiteral("„%1“").arg(number);
  if (number.contains(QLatin1Char(',')) && number.contains(QLatin1Char('.')))
    return {std::nullopt,
            QCoreApplication::translate("ChannelUnit",
                                        "%1 ist keine Zahl (Dezimalkomma oder Dezimalpunkt, nicht beide)")
                .arg(shown)};
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  // The C locale makes the result independent of the user's settings: "1,5" arrives here as "1.5"
  // and gives 1.5 everywhere, while "1,2,3" has become "1.2.3" and fails.
  const double value = QLocale::c().toDouble(number, &ok);
  if (!ok) return {std::nullopt, QCoreApplication::translate("ChannelUnit", "%1 ist keine Zahl").arg(shown)};
  // Refuses what converts without being a usable number, such as "inf" or "nan".
  if (!std::isfinite(value))
    return {std::nullopt,
            QCoreApplication::translate("ChannelUnit", "%1 ist keine endliche Zahl").arg(shown)};
  return {value, {}};
}

ParsedNumber ParseTypedNumber(const QString& text, const QLocale& locale) {
  const QString number = text.trimmed();
  const QString group = locale.groupSeparator();
  // One mark followed by three digits, after one to three that a group may stand for: "12,500" is
  // twelve and a half or twelve thousand five hundred. "0,500", "1,5" and "1234,567" are not.
  static const QRegularExpression grouped(QStringLiteral("^[+-]?[1-9][0-9]{0,2}([,.])[0-9]{3}$"));
  // The shape alone is not enough, the mark must also be the locale's thousands separator. Under
  // German settings "1.000" is refused with "1000" and "1,000" offered instead, while "1,000" goes
  // on to ParseDecimal and is 1.
  if (const QRegularExpressionMatch match = grouped.match(number);
      match.hasMatch() && match.captured(1) == group) {
    QString thousands = number;
    thousands.remove(group);
    QString decimal = number;
    decimal.replace(group, locale.decimalPoint());
    return {std::nullopt,
            QCoreApplication::translate("ChannelUnit",
                                        "„%1“ ist mehrdeutig (Tausendertrennzeichen oder Dezimalzeichen?): "
                                        "„%2“ oder „%3“ schreiben")
                .arg(number, thousands, decimal)};
  }
  return ParseDecimal(number);
}

QString SettingsNumber(double value) {
  // QString::number ignores the locale, so the point is written under German settings too, and 0.1
  // comes out as "0.1".
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ChannelFieldLabel(ChannelField field) {
  switch (field) {
    case ChannelField::Name: return QCoreApplication::translate("ChannelUnit", "Name");
    case ChannelField::Unit: return QCoreApplication::translate("ChannelUnit", "Einheit");
    case ChannelField::Factor: return QCoreApplication::translate("ChannelUnit", "Faktor");
    case ChannelField::Offset: return QCoreApplication::translate("ChannelUnit", "Offset");
    case ChannelField::Volts1: return QCoreApplication::translate("ChannelUnit", "U₁");
    case ChannelField::Value1: return QCoreApplication::translate("ChannelUnit", "Wert₁");
    case ChannelField::Volts2: return QCoreApplication::translate("ChannelUnit", "U₂");
    case ChannelField::Value2: return QCoreApplication::translate("ChannelUnit", "Wert₂");
  }
  return {};
}

QString ChannelProblemText(int channel, const ChannelProblem& problem) {
  // Label and reason are filled in by one call: a reason may quote typed text, and a "%2" in it
  // would be taken for a placeholder by a second, separate call.
  return QCoreApplication::translate("ChannelUnit", "Kanal %1, %2: %3")
      .arg(channel)
      .arg(ChannelFieldLabel(problem.field), problem.reason);
}

bool IsInputNumber(const QString& name) {
  // Case counts and only 1 to 8 match, so "Ch9" is an ordinary name here. Being static, the
  // expression is built once.
  static const QRegularExpression input(QStringLiteral("^Ch[1-8]$"));
  return input.match(name).hasMatch();
}

// The order is name, unit, factor, offset, and only the first problem is told. An empty name with
// an empty unit passes, being a plain channel in volts.
std::optional<ChannelProblem> CheckChannelUnit(const ChannelUnit& unit) {
  if (auto problem =
          TextProblem(unit.name, kChannelNameLimit, QCoreApplication::translate("ChannelUnit", "der Name")))
    return ChannelProblem{ChannelField::Name, *problem};
  // A column is headed "name/unit": the first "/" parts them, so a unit may hold one ("m³/h").
  if (unit.name.contains(QLatin1Char('/')))
    return ChannelProblem{ChannelField::Name, QCoreApplication::translate(
                                                  "ChannelUnit",
                                                  "der Name darf keinen Schrägstrich enthalten (er trennt "
                                                  "in den Spaltenköpfen den Namen von der Einheit)")};
  if (auto problem = TextProblem(unit.unit, kChannelUnitLimit,
                                 QCoreApplication::translate("ChannelUnit", "die Einheit")))
    return ChannelProblem{ChannelField::Unit, *problem};
  // "Ch3/V" would head a column of converted values like the column of channel 3's volts.
  if (unit.unit == QLatin1String("V") && (unit.name.isEmpty() || IsInputNumber(unit.name)))
    return ChannelProblem{ChannelField::Name,
                          QCoreApplication::translate(
                              "ChannelUnit",
                              "Werte in V brauchen einen eigenen Namen, sonst hieße ihre Spalte wie eine der "
                              "Volt-Spalten (Ch1/V … Ch8/V)")};
  // Must precede the bounds: every ordering comparison with NaN is false, so NaN would slip
  // through them.
  if (!std::isfinite(unit.factor))
    return ChannelProblem{ChannelField::Factor,
                          QCoreApplication::translate("ChannelUnit", "der Faktor ist keine Zahl")};
  // The lower bound would refuse 0 as well; testing it first gives the more telling reason.
  if (unit.factor == 0.0)
    return ChannelProblem{
        ChannelField::Factor,
        QCoreApplication::translate("ChannelUnit",
                                    "der Faktor darf nicht 0 sein (jeder Messwert ergäbe denselben Wert)")};
  const double magnitude = std::abs(unit.factor);
  // The sign is free and the bounds themselves are allowed: -100 and 1e-6 pass, 2e6 does not.
  if (magnitude < kSmallestFactor || magnitude > kLargestFactor)
    return ChannelProblem{
        ChannelField::Factor,
        QCoreApplication::translate("ChannelUnit", "der Betrag des Faktors muss zwischen %1 und %2 liegen")
            .arg(QLocale().toString(kSmallestFactor, 'f', 6), QLocale().toString(kLargestFactor, 'f', 0))};
  // An offset of exactly 1e9 in magnitude still passes; isfinite is needed for NaN, which the
  // comparison would not catch.
  if (!std::isfinite(unit.offset) || std::abs(unit.offset) > kLargestOffset)
    return ChannelProblem{
        ChannelField::Offset,
        QCoreApplication::translate("ChannelUnit", "der Betrag des Offsets darf höchstens %1 sein")
            .arg(QLocale().toString(kLargestOffset, 'f', 0))};
  return std::nullopt;
}
