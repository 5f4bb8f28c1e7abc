/*
 * Loads Qt's base catalogue for German from Qt's own translations folder and installs it, or
 * reports on standard error that it could not be loaded.
 */
#include "QtGermanTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

bool InstallQtGermanTexts(QCoreApplication& application) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Installing does not take ownership, so the application is the parent and keeps it alive.
  auto* translator = new QTranslator(&application);
  if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                        QStringLiteral("_"), folder)) {
    delete translator;
    std::fprintf(stderr,
                 "morlu812: Qt's German texts (qtbase_de.qm) are not in %s; its dialogs speak English\n",
                 qPrintable(folder));
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}
