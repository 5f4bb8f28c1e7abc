#pragma once
// Reading integer settings from an INI file with the classic profile rules: section and key
// without regard to case, the value's leading digits taken ("120ms" is 120, "abc" is 0), and the
// default only when the file, the section or the key is missing. A file that cannot be read counts
// as missing, with a German line on the messages stream saying why.

#include <QString>
#include <iostream>

// The folder that holds the program's settings file: $XDG_CONFIG_HOME, else ~/.config.
QString ProfileDirectory();

// fileName is a bare name looked up in ProfileDirectory() (its case is not significant there), or a path.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& fileName, std::ostream& messages = std::cerr);
