#include "UiLanguage.h"

#include <QStringList>

namespace {

// The language part of a locale name such as "de_AT.UTF-8@euro".
QString LanguagePart(const QString& locale) {
  return locale.section(QLatin1Char('_'), 0, 0)
      .section(QLatin1Char('.'), 0, 0)
      .section(QLatin1Char('@'), 0, 0);
}

bool IsBareLocale(const QString& locale) {
  const QString language = LanguagePart(locale);
  return language.isEmpty() || language == QLatin1String("C") || language == QLatin1String("POSIX");
}

}  // namespace

std::optional<UiLanguage> UiLanguageNamed(const QString& name) {
  if (name == QLatin1String("de")) return UiLanguage::German;
  if (name == QLatin1String("en")) return UiLanguage::English;
  return std::nullopt;
}

UiLanguage ChooseUiLanguage(std::optional<UiLanguage> commandLine, const LanguageEnvironment& environment) {
  if (commandLine) return *commandLine;
  const QStringList preferences = environment.language.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  for (const QString& preference : preferences) {
    const QString language = LanguagePart(preference);
    // "C" asks for the texts as written, and they are written in German.
    if (language == QLatin1String("de") || IsBareLocale(preference)) return UiLanguage::German;
    if (language == QLatin1String("en")) return UiLanguage::English;
  }
  if (!preferences.isEmpty()) return UiLanguage::English;
  // The first of these that is set decides, as it decides the C library's messages.
  QString locale = environment.lcAll;
  if (locale.isEmpty()) locale = environment.lcMessages;
  if (locale.isEmpty()) locale = environment.lang;
  if (IsBareLocale(locale) || LanguagePart(locale) == QLatin1String("de")) return UiLanguage::German;
  return UiLanguage::English;
}
