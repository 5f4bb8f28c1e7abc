/*
 * Gathers four locale variables of the process; an unset one becomes a null string.
 */
#include "UiLanguage.h"

LanguageEnvironment LanguageEnvironment::FromProcess() {
  return {qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
          qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG")};
}
