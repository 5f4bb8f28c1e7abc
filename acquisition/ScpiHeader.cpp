/*
 * Splits a command line into headers, query flags and parameters, and compares a header with a
 * pattern word by word. Splitting keeps the letters as sent; case and short forms count only in
 * the comparison.
 */
#include "ScpiHeader.h"

#include <QRegularExpression>

namespace {

bool WordMatches(QStringView word, QStringView pattern) {
  if (word.compare(pattern, Qt::CaseInsensitive) == 0) return true;
  // The short form is the run before the pattern's first small letter: MEASure gives MEAS, so
  // "meas" and "measure" match but "measu" does not.
  qsizetype shortLength = 0;
  while (shortLength < pattern.size() && !pattern[shortLength].isLower()) ++shortLength;
  return word.compare(pattern.first(shortLength), Qt::CaseInsensitive) == 0;
}

ScpiCommand ReadCommand(QStringView text) {
  ScpiCommand command;
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
  QStringView header = end < 0 ? text : text.first(end);
  if (header.startsWith(u':')) header = header.sliced(1);
  if (header.endsWith(u'?')) {
    command.query = true;
    header.chop(1);
  }
  command.header = header.toString();
  // Empty parameters are dropped, so " 1,,2" gives two and the gap leaves no trace.
  if (end >= 0)
    for (QStringView parameter : text.sliced(end).split(u','))
      if (const QStringView trimmed = parameter.trimmed(); !trimmed.isEmpty())
        command.parameters.append(trimmed.toString());
  return command;
}

}  // namespace

QList<ScpiCommand> SplitScpiLine(QStringView line) {
  QList<ScpiCommand> commands;
  for (QStringView part : line.split(u';'))
    if (const QStringView trimmed = part.trimmed(); !trimmed.isEmpty()) commands.append(ReadCommand(trimmed));
  return commands;
}

bool ScpiHeaderIs(QStringView header, QStringView pattern) {
  const QList<QStringView> words = header.split(u':');
  const QList<QStringView> patterns = pattern.split(u':');
  if (words.size() != patterns.size()) return false;
  for (qsizetype i = 0; i < words.size(); ++i)
    if (!WordMatches(words[i], patterns[i])) return false;
  return true;
}
