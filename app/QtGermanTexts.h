#pragma once
// Qt's own texts in German, as the window's are, whatever the user's settings (the C locale of a
// service or a bare session included): the file dialog, the buttons of message boxes, the names of
// keys in menus ("Strg+C"). The catalogue comes with Qt's translations (Debian:
// qt6-translations-l10n); without it these texts stay English, and standard error says so.

class QCoreApplication;

// Installs the catalogue into the application; false when it is not there.
bool InstallQtGermanTexts(QCoreApplication& application);
