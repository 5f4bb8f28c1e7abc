#include "Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <optional>

namespace {

QString LocateProfile(const QString& fileName) {
  if (fileName.contains(QLatin1Char('/'))) return fileName;
  const QDir directory(ProfileDirectory());
  if (directory.exists(fileName)) return directory.filePath(fileName);
  // A Windows profile name is not case sensitive: accept morlu812.ini for MORLU812.INI.
  for (const QString& entry : directory.entryList(QDir::Files | QDir::Hidden))
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return directory.filePath(entry);
  return {};
}

// The raw value of section/key, or nothing when either is missing.
std::optional<QString> FindValue(const QString& path, const QString& section, const QString& key) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QTextStream in(&file);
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
      return line.mid(equals + 1).trimmed();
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
                         const QString& fileName) {
  const auto value = FindValue(LocateProfile(fileName), section, key);
  return value ? LeadingInteger(*value) : defaultValue;
}
