#pragma once
// The main of a suite that runs in a session as a desktop starts the program: only LANG speaks (the
// application object turns it into the process locale and QLocale's default), the window's language
// is chosen from it and from a --language option as the program chooses it, and the catalogues are
// installed as the program installs them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <cstdlib>

#include "Translations.h"
#include "UiLanguage.h"

struct Session {
  UiLanguage language = UiLanguage::German;
  bool translationsInstalled = false;
};

// Runs every test in a session of LANG=lang, with option as --language ("" for none), on the
// offscreen platform with a fixed style and palette; session tells the tests what was chosen.
inline int RunInSession(int argc, char** argv, const char* lang, const char* option, Session& session) {
  ::testing::InitGoogleTest(&argc, argv);
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE"}) qunsetenv(name);
  qputenv("LANG", lang);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(QApplication::style()->standardPalette());
  session.language =
      ChooseUiLanguage(UiLanguageNamed(QString::fromUtf8(option)), LanguageEnvironment::FromProcess());
  session.translationsInstalled = InstallTranslations(app, session.language);
  return RUN_ALL_TESTS();
}
