#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <string>

#include "UiText.h"

namespace {

std::string Translated(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toStdString();
}

bool Install(QCoreApplication& application, const QLocale& locale, const QString& name,
             const QString& folder) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace

bool InstallTranslations(QCoreApplication& application, UiLanguage language) {
  SetUiTextLookup(Translated);  // the texts of code without Qt too, from any thread
  const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (language == UiLanguage::German) {
    // The program's own texts are German as written; Qt's need their catalogue.
    if (Install(application, QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), qtFolder))
      return true;
    std::fprintf(stderr,
                 "morlu812: Qt's German texts (qtbase_de.qm) are not in %s; its dialogs speak English\n",
                 qPrintable(qtFolder));
    return false;
  }
  // Qt's texts are English as written; its English catalogue holds no more than plural forms, and
  // is empty (so not loaded) in some releases.
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  Install(application, english, QStringLiteral("qtbase"), qtFolder);
  if (Install(application, english, QStringLiteral("morlu812"), QStringLiteral(":/i18n"))) return true;
  std::fprintf(stderr, "morlu812: the window's English texts are missing from the program\n");
  return false;
}

bool InstallCommandLineTranslations(QCoreApplication& application) {
  SetUiTextLookup(Translated);
  if (Install(application, QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("morlu812"),
              QStringLiteral(":/i18n")))
    return true;
  std::fprintf(stderr, "morlu812: the program's English texts are missing from it\n");
  return false;
}
