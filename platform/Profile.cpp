#include "Profile.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <iostream>
#include <optional>

#include "ProfileFile.h"

namespace {

QString LocateProfile(const QString& fileName) {
  if (fileName.contains(QLatin1Char('/'))) return fileName;
  const QDir directory(ProfileDirectory());
  // Whatever stands under the name is found, a symlink loop or a FIFO too, so that reading it can
  // say what is wrong with it rather than pass it over as missing.
  struct stat status;
  const QString exact = directory.filePath(fileName);
  if (::lstat(QFile::encodeName(exact).constData(), &status) == 0) return exact;
  // A Windows profile name is not case sensitive: accept morlu812.ini for MORLU812.INI.
  const auto everything = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
  for (const QString& entry : directory.entryList(everything))
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return directory.filePath(entry);
  return {};
}

// A value in double quotes stands for what is between them, as with the classic profile functions.
QString Unquoted(const QString& value) {
  const QLatin1Char quote('"');
  if (value.size() >= 2 && value.startsWith(quote) && value.endsWith(quote))
    return value.mid(1, value.size() - 2);
  return value;
}

// The raw value of section/key, or nothing when either is missing.
std::optional<QString> FindValue(const QString& path, const QString& section, const QString& key,
                                 std::ostream& messages) {
  if (path.isEmpty()) return std::nullopt;
  const std::optional<QByteArray> content = ReadProfileFile(path, messages);
  if (!content) return std::nullopt;
  QTextStream in(*content);
  bool inSection = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      const auto close = line.indexOf(QLatin1Char(']'));
      inSection = close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection || line.startsWith(QLatin1Char(';'))) continue;
    const auto equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0) continue;
    if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
      return Unquoted(line.mid(equals + 1).trimmed());
  }
  return std::nullopt;
}

// Leading digits with an optional sign; no digits give 0.
int LeadingInteger(const QString& text) {
  qsizetype i = 0;
  const bool negative = i < text.size() && text[i] == QLatin1Char('-');
  if (negative || (i < text.size() && text[i] == QLatin1Char('+'))) ++i;
  long long value = 0;
  for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
    value = value * 10 + (text[i].unicode() - '0');
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;  // saturate rather than wrap
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

QString ProfileDirectory() {
  const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(xdg))) return QString::fromLocal8Bit(xdg);
  return QDir::home().filePath(QStringLiteral(".config"));
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& fileName, std::ostream& messages) {
  const auto value = FindValue(LocateProfile(fileName), section, key, messages);
  return value ? LeadingInteger(*value) : defaultValue;
}
