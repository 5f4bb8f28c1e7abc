#include <gtest/gtest.h>

#include <QLocale>

#include "CommandLine.h"
#include "UiLanguage.h"

namespace {

constexpr auto De = UiLanguage::German;
constexpr auto En = UiLanguage::English;

TEST(UiLanguage, ChosenByCommandLineThenLanguageThenLocale) {
  struct {
    const char* option;               // --language, or nullptr
    LanguageEnvironment environment;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    UiLanguage expected;
  } cases[] = {
      // The locale of messages: German settings and none at all give German, any other English.
      {nullptr, {}, De},
      {nullptr, {"", "", "", "C"}, De},
      {nullptr, {"", "", "", "C.UTF-8"}, De},
      {nullptr, {"", "", "", "POSIX"}, De},
      {nullptr, {"", "", "", "de_DE.UTF-8"}, De},
      {nullptr, {"", "", "", "de_AT@euro"}, De},
      {nullptr, {"", "", "", "de_CH.utf8"}, De},
      {nullptr, {"", "", "", "en_US.UTF-8"}, En},
      {nullptr, {"", "", "", "fr_FR.UTF-8"}, En},
      {nullptr, {"", "", "", "dsb_DE.UTF-8"}, En},  // Lower Sorbian, in Germany: not German
      // LC_ALL before LC_MESSAGES before LANG.
      {nullptr, {"", "en_GB.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"}, En},
      {nullptr, {"", "C", "", "en_US.UTF-8"}, De},
      {nullptr, {"", "", "fr_FR.UTF-8", "de_DE.UTF-8"}, En},
      {nullptr, {"", "", "de_DE.UTF-8", "en_US.UTF-8"}, De},
      // LANGUAGE before them all: its first entry of a language the window speaks.
      {nullptr, {"en", "", "", "de_DE.UTF-8"}, En},
      {nullptr, {"de_AT", "en_US.UTF-8", "", ""}, De},
      {nullptr, {"fr:de", "", "", "en_US.UTF-8"}, De},
      {nullptr, {"fr:it", "", "", "de_DE.UTF-8"}, En},
      {nullptr, {"en_GB:de", "", "", "de_DE.UTF-8"}, En},
      {nullptr, {"C", "", "", "en_US.UTF-8"}, De},
      {nullptr, {"::", "", "", "en_US.UTF-8"}, En},  // no entries: as if unset
      // --language before everything.
      {"en", {"de", "de_DE.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"}, En},
      {"de", {"en", "en_US.UTF-8", "", ""}, De},
  };
  for (const auto& c : cases) {
    QStringList arguments{"morlu812"};
    if (c.option) arguments << "--language" << c.option;
    const CommandLine line = ParseCommandLine(arguments);
    ASSERT_EQ(line.error, "");
    const std::string what = arguments.join(' ').toStdString() +
                             " LANGUAGE=" + c.environment.language.toStdString() +
                             " LC_ALL=" + c.environment.lcAll.toStdString() +
                             " LC_MESSAGES=" + c.environment.lcMessages.toStdString() +
                             " LANG=" + c.environment.lang.toStdString();
    EXPECT_EQ(ChooseUiLanguage(line.language, c.environment), c.expected) << what;
  }
}

// The variables speak on POSIX; on Windows the user's display language does, whatever LANG says
// (wine sets it from the LANG it starts with, which this test changes only afterwards).
TEST(UiLanguage, FromTheProcessThroughLangOnPosixAndTheDisplayLanguageOnWindows) {
  const QByteArray lang = qgetenv("LANG");
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(name);
  for (const char* session : {"de_DE.UTF-8", "en_US.UTF-8"}) {
    qputenv("LANG", session);
#ifdef _WIN32
    const bool german = QLocale::system().uiLanguages().value(0).startsWith(QLatin1String("de"));
#else
    const bool german = session[0] == 'd';
#endif
    EXPECT_EQ(ChooseUiLanguage(std::nullopt, LanguageEnvironment::FromProcess()), german ? De : En)
        << session;
  }
  qputenv("LANG", lang);
}

}  // namespace
