#pragma once
// Reading integer settings from an INI file with the classic profile rules: section and key
// without regard to case, the value's leading digits taken ("120ms" is 120, "abc" is 0), and the
// default only when the file, the section or the key is missing. A file that cannot be read counts
// as missing, with a German line on the messages stream saying why.

#include <QString>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The program's settings file, looked up in ProfileDirectory().
inline const QString kSettingsFileName = QStringLiteral("MORLU812.INI");

// The folder that holds the program's settings file: $XDG_CONFIG_HOME, else ~/.config.
QString ProfileDirectory();

// Where the settings file of that name is, or would be: a bare name is looked up in ProfileDirectory()
// without regard to case, and names a new file there when none is found; a path stands as it is.
QString ProfilePath(const QString& fileName);

// Writes each line of text to messages once, in the order first met: what several readings of the
// settings file found wrong with it is said once, not once for each section read.
void SayEachLineOnce(const std::string& text, std::ostream& messages = std::cerr);

// Sets section/key to value in the settings file, leaving every other line as it is: the key's
// line is replaced (the first in the section, found without regard to case), or added at the end of
// its section, which is added at the end of the file when missing. The file is written whole,
// through a temporary file, so that a failure never leaves half of it; false then, with a German
// line on messages.
bool WriteSettingsValue(const QString& section, const QString& key, const QString& value,
                        const QString& fileName, std::ostream& messages = std::cerr);

// The integer at section/key: section and key found without regard to case, the value's leading
// digits taken ("120ms" is 120, "abc" is 0), defaultValue only when the file, the section or the key
// is missing. fileName is a bare name looked up in ProfileDirectory() (its case is not significant
// there), or a path.
int ReadSettingsInt(const QString& section, const QString& key, int defaultValue, const QString& fileName,
                    std::ostream& messages = std::cerr);

// A section's lines as key and value, in the file's order, values unquoted; the section found
// without regard to case, comments and lines without "=" left out. Nothing when the file or the section is
// missing.
using ProfileEntries = std::vector<std::pair<QString, QString>>;
std::optional<ProfileEntries> ReadSettingsSection(const QString& section, const QString& fileName,
                                                  std::ostream& messages = std::cerr);

// Puts section with entries into the file: in place of the section's lines where it stands (the
// first time it stands there), else at the end. Every other line stays byte for byte. A missing
// file is made, with its folder; the file is replaced whole or not at all. Returns a German reason
// when it cannot be written, else nothing.
std::optional<QString> WriteSettingsSection(const QString& section, const ProfileEntries& entries,
                                            const QString& fileName);
