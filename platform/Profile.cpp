#include "Profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "ProfileFile.h"
#include "SystemCalls.h"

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

// A section's head "[name]", or nothing for any other line.
std::optional<QString> SectionHead(const QString& trimmedLine) {
  if (!trimmedLine.startsWith(QLatin1Char('['))) return std::nullopt;
  const auto close = trimmedLine.indexOf(QLatin1Char(']'));
  return close > 0 ? trimmedLine.mid(1, close - 1).trimmed() : QString();
}

// The entries of section in the file at path, or nothing when either is missing.
std::optional<ProfileEntries> FindSection(const QString& path, const QString& section,
                                          std::ostream& messages) {
  if (path.isEmpty()) return std::nullopt;
  std::optional<ProfileText> content = ReadProfileText(path, messages);
  if (!content) return std::nullopt;
  QTextStream in(&content->text, QIODevice::ReadOnly);
  std::optional<ProfileEntries> entries;
  bool inSection = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (const auto head = SectionHead(line)) {
      inSection = head->compare(section, Qt::CaseInsensitive) == 0;
      if (inSection && !entries) entries.emplace();
      continue;
    }
    if (!inSection || line.startsWith(QLatin1Char(';'))) continue;
    const auto equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0) continue;
    entries->emplace_back(line.left(equals).trimmed(), Unquoted(line.mid(equals + 1).trimmed()));
  }
  return entries;
}

// The text's lines, each with its CR where the file has CR LF; nothing after the last line end.
QStringList ProfileLines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The raw value of section/key, or nothing when either is missing.
std::optional<QString> FindValue(const QString& path, const QString& section, const QString& key,
                                 std::ostream& messages) {
  const auto entries = FindSection(path, section, messages);
  if (!entries) return std::nullopt;
  for (const auto& [name, value] : *entries)
    if (name.compare(key, Qt::CaseInsensitive) == 0) return value;
  return std::nullopt;
}

// A value that the reading would change (spaces around it, quotes at both ends) goes in quotes.
QString Quoted(const QString& value) {
  const QLatin1Char quote('"');
  const bool quoted = value.size() >= 2 && value.startsWith(quote) && value.endsWith(quote);
  return quoted || value != value.trimmed() ? quote + value + quote : value;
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

// Writes the text over the file at path in the file's encoding, whole or not at all; says why not.
std::optional<QString> SaveProfileText(const QString& path, const ProfileText& content) {
  const QByteArray bytes = EncodeProfileText(content);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return QCoreApplication::translate("Profile", "%1 lässt sich nicht schreiben: %2")
        .arg(QDir::toNativeSeparators(path), file.errorString());
  return std::nullopt;
}

}  // namespace

QString ProfilePath(const QString& fileName) {
  const QString found = LocateProfile(fileName);
  return found.isEmpty() ? QDir(ProfileDirectory()).filePath(fileName) : found;
}

bool WriteSettingsValue(const QString& section, const QString& key, const QString& value,
                        const QString& fileName, std::ostream& messages) {
  const QString path = ProfilePath(fileName);
  std::string why;
  std::optional<ProfileText> content = ReadProfileText(path, why);
  // A file that exists but cannot be read is not written over.
  if (!why.empty()) {
    messages << "morlu812: "
             << QCoreApplication::translate("Profile", "Die Einstellungsdatei %1 %2")
                    .arg(QDir::toNativeSeparators(path), QString::fromStdString(why))
                    .toStdString()
             << '\n';
    return false;
  }
  if (!content) content.emplace();
  QStringList lines = ProfileLines(content->text);
  // Lines added end as the file's first line does (a file from Windows ends them in CR LF).
  const QString end = !lines.isEmpty() && lines.first().endsWith('\r') ? QStringLiteral("\r") : QString();
  const QString newLine = key + QLatin1Char('=') + value + end;

  qsizetype insertAt = -1;  // after the last line of the section
  bool inSection = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString text = lines[i].trimmed();
    if (const auto name = SectionHead(text); name && text.indexOf(QLatin1Char(']')) > 0) {
      if (inSection) break;
      inSection = name->compare(section, Qt::CaseInsensitive) == 0;
      if (inSection) insertAt = i + 1;
      continue;
    }
    if (!inSection) continue;
    if (!text.isEmpty()) insertAt = i + 1;
    const auto equals = text.indexOf(QLatin1Char('='));
    if (text.startsWith(QLatin1Char(';')) || equals <= 0) continue;
    if (text.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
      lines[i] = newLine;
      insertAt = -2;
      break;
    }
  }
  if (insertAt == -1) {
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << end;
    lines << (QLatin1Char('[') + section + QLatin1Char(']') + end) << newLine;
  } else if (insertAt >= 0) {
    lines.insert(insertAt, newLine);
  }
  content->text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');

  QDir().mkpath(QFileInfo(path).absolutePath());
  if (const auto failed = SaveProfileText(path, *content)) {
    messages << "morlu812: " << failed->toStdString() << '\n';
    return false;
  }
  return true;
}

int ReadSettingsInt(const QString& section, const QString& key, int defaultValue, const QString& fileName,
                    std::ostream& messages) {
  const auto value = FindValue(LocateProfile(fileName), section, key, messages);
  return value ? LeadingInteger(*value) : defaultValue;
}

std::optional<ProfileEntries> ReadSettingsSection(const QString& section, const QString& fileName,
                                                  std::ostream& messages) {
  return FindSection(LocateProfile(fileName), section, messages);
}

std::optional<QString> WriteSettingsSection(const QString& section, const ProfileEntries& entries,
                                            const QString& fileName) {
  QString path = ProfilePath(fileName);
  // A settings file that is a link to one kept elsewhere stays a link.
  if (const QFileInfo info(path); info.isSymLink()) path = info.symLinkTarget();

  std::string why;
  ProfileText content = ReadProfileText(path, why).value_or(ProfileText());
  // A file that is there but cannot be read is not replaced: what it holds would be lost.
  if (!why.empty())
    return QCoreApplication::translate("Profile", "Die Einstellungsdatei %1 %2")
        .arg(QDir::toNativeSeparators(path), QString::fromStdString(why));
  const QStringList lines = ProfileLines(content.text);
  const bool crlf = !lines.isEmpty() && lines.front().endsWith('\r');
  const QString lineEnd = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");

  QString written = QLatin1Char('[') + section + QLatin1Char(']') + lineEnd;
  for (const auto& [key, value] : entries) written += key + QLatin1Char('=') + Quoted(value) + lineEnd;

  QString result;
  const auto append = [&](qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) result += lines[i] + QLatin1Char('\n');
  };
  // The section goes where it stands first; a second one of the same name (a file edited by hand)
  // goes away, since reading takes the lines of both.
  bool placed = false;
  for (qsizetype i = 0; i < lines.size();) {
    const auto head = SectionHead(lines[i].trimmed());
    if (!head || head->compare(section, Qt::CaseInsensitive) != 0) {
      append(i, i + 1);
      ++i;
      continue;
    }
    qsizetype end = i + 1;
    while (end < lines.size() && !SectionHead(lines[end].trimmed())) ++end;
    if (!placed) result += written;
    placed = true;
    // The blank lines and comments that lead to the next section stay with it.
    qsizetype kept = end;
    while (kept > i + 1 &&
           (lines[kept - 1].trimmed().isEmpty() || lines[kept - 1].trimmed().startsWith(QLatin1Char(';'))))
      --kept;
    append(kept, end);
    i = end;
  }
  if (!placed) {
    if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) result += lineEnd;
    result += written;
  }

  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder))
    return QCoreApplication::translate("Profile", "Der Ordner %1 lässt sich nicht anlegen")
        .arg(QDir::toNativeSeparators(folder));
  content.text = result;
  return SaveProfileText(path, content);
}

void SayEachLineOnce(const std::string& text, std::ostream& messages) {
  std::istringstream lines(text);
  std::set<std::string> told;
  for (std::string line; std::getline(lines, line);)
    if (told.insert(line).second) messages << line << '\n';
}
