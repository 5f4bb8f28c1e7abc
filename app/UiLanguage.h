#pragma once
// The language of the window: German, as the program was made, or English. Chosen once at the start
// from the command line and the environment, the way gettext programs read it: --language first,
// then LANGUAGE, then the locale of messages (LC_ALL, LC_MESSAGES, LANG). The decimal style is not
// part of it: numbers follow the process locale whatever the language.

#include <QString>
#include <optional>

enum class UiLanguage { German, English };

// The variables that speak for a language, as the process has them (empty when unset).
struct LanguageEnvironment {
  QString language;    // LANGUAGE: a colon-separated list of preferences, e.g. "fr:de"
  QString lcAll;       // LC_ALL
  QString lcMessages;  // LC_MESSAGES
  QString lang;        // LANG

  // The process's variables; on Windows, which sets none of them, the user's display language as LANG
  // would name it (LanguageEnvironment.cpp, windows/LanguageEnvironment.cpp).
  static LanguageEnvironment FromProcess();
};

// "de" or "en" (the --language values); nothing for anything else.
std::optional<UiLanguage> UiLanguageNamed(const QString& name);

// German under German settings and under none (C, POSIX, unset), English under any other.
// LANGUAGE's first entry that names German (or C, the texts as written) or English wins; entries of
// other languages are passed over, and a list of them alone means English.
UiLanguage ChooseUiLanguage(std::optional<UiLanguage> commandLine, const LanguageEnvironment& environment);
