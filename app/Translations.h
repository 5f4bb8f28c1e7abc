#pragma once
// The window's texts in the chosen language: its own (written in German; the English catalogue is
// built into the program) and Qt's (the file dialog, the buttons of message boxes, the names of keys
// in menus such as "Strg+C"), whatever the process locale (the C locale of a service or a bare
// session included). Qt's catalogues come with its translations (Debian: qt6-translations-l10n);
// without them Qt's texts stay English, and standard error says so.

#include "UiLanguage.h"

class QCoreApplication;

// Installs the catalogues into the application; false when one of them is not there.
bool InstallTranslations(QCoreApplication& application, UiLanguage language);

// The command line speaks English, whatever the settings: the texts it shares with the window (the
// settings file's messages, a damaged channel's, the words for file errors) in their English form.
bool InstallCommandLineTranslations(QCoreApplication& application);
