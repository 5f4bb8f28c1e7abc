/*
 * Turns channel names and units into distinct one-line names, splits such names again, and escapes
 * and unescapes metadata values. Building and splitting use the same pattern for a trailing unit,
 * so the builder notices a volts name that would be misread.
 */
#include "SigrokChannelNames.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Only the last brackets count: "A [x] [V]" splits into "A [x]" and "V".
const QRegularExpression& UnitSuffix() {
  static const QRegularExpression suffix(QStringLiteral("^(.*\\S) \\[([^\\[\\]]+)\\]$"));
  return suffix;
}

// simplified() also trims, so a blank name comes out empty.
QString OneLine(const QString& text) {
  QString line = text;
  for (QChar& c : line)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  return line.simplified();
}

}  // namespace

QStringList SigrokChannelNames(const std::vector<NameAndUnit>& channels) {
  QStringList names;
  QSet<QString> taken;
  for (std::size_t k = 0; k < channels.size(); ++k) {
    QString name = OneLine(channels[k].name);
    if (name.isEmpty()) name = QStringLiteral("Ch%1").arg(k + 1);
    const QString unit = OneLine(channels[k].unit);
    const bool volts = unit.isEmpty() || unit == QLatin1String("V");
    // Volts named "A [x]" become "A [x] [V]".
    const QString suffix = volts && !UnitSuffix().match(name).hasMatch()
                               ? QString()
                               : QStringLiteral(" [%1]").arg(volts ? QStringLiteral("V") : unit);
    QString candidate = name + suffix;
    // Counts past names already taken: "A (2)", "A", "A" become "A (2)", "A", "A (3)".
    for (int count = 2; taken.contains(candidate); ++count)
      candidate = QStringLiteral("%1 (%2)%3").arg(name).arg(count).arg(suffix);
    taken.insert(candidate);
    names << candidate;
  }
  return names;
}

NameAndUnit SigrokNameAndUnit(const QString& sigrokName) {
  if (const auto match = UnitSuffix().match(sigrokName); match.hasMatch())
    return {match.captured(1), match.captured(2)};
  return {sigrokName, QStringLiteral("V")};
}

QString EscapeSigrokValue(const QString& value) {
  QString escaped = value;
  // Backslashes go first, or the one added for the space would be doubled.
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  if (escaped.startsWith(QLatin1Char(' '))) escaped.replace(0, 1, QLatin1String("\\s"));
  return escaped;
}

QString UnescapeSigrokValue(const QString& value) {
  QString plain;
  plain.reserve(value.size());
  for (qsizetype k = 0; k < value.size(); ++k) {
    // A backslash at the very end has nothing to escape and stays.
    if (value[k] != QLatin1Char('\\') || k + 1 == value.size()) {
      plain += value[k];
      continue;
    }
    // Consumes both characters, so an escaped backslash before an "s" does not become a space.
    const QChar next = value[++k];
    plain += next == QLatin1Char('s')   ? QChar(QLatin1Char(' '))
             : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
             : next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
             : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                        : next;
  }
  return plain;
}
