#pragma once
// Texts for the user from code that links no Qt (file errors, the firmware file's messages). They are
// written in German; the window, once it has chosen its language, sets a look-up that translates them
// (QCoreApplication::translate), so that its messages speak one language. Without one, as in the
// headless commands, they stay as written. lupdate collects UiText calls as it does translate()
// (-tr-function-alias translate+=UiText), so each needs its context and text as literals.

#include <initializer_list>
#include <string>

using UiTextLookup = std::string (*)(const char* context, const char* text);

// Set once at the start, before any other thread runs; nullptr takes the texts as written.
void SetUiTextLookup(UiTextLookup lookup);

// The text in the window's language.
std::string UiText(const char* context, const char* text);

// The pattern with %1, %2 ... %9 replaced by the arguments in order.
std::string Filled(const std::string& pattern, std::initializer_list<std::string> arguments);
