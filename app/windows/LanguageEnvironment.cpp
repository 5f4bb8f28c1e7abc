#include <QLocale>
#include <QStringList>

#include "../UiLanguage.h"

// Windows speaks through the user's display languages (Settings, "Windows display language"; Qt asks
// GetUserPreferredUILanguages), not through LANG, which a program started from the Start menu does
// not have and one started from a Unix-like shell may have from elsewhere. The first of them ("de-DE")
// stands in the place of LANG. The decimal style comes from the user's regional format as QLocale's
// default, with the separator the user may have set there.
LanguageEnvironment LanguageEnvironment::FromProcess() {
  LanguageEnvironment environment;
  environment.lang = QLocale::system().uiLanguages().value(0).replace(QLatin1Char('-'), QLatin1Char('_'));
  return environment;
}
