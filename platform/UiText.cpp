/*
 * Keeps one process-wide look-up for user texts and fills numbered placeholders.
 */
#include "UiText.h"

#include <atomic>
#include <vector>

namespace {

std::atomic<UiTextLookup> lookup{nullptr};

}  // namespace

void SetUiTextLookup(UiTextLookup newLookup) {
  lookup.store(newLookup);
}

std::string UiText(const char* context, const char* text) {
  // Loaded once, so the null test and the call use the same pointer.
  const UiTextLookup current = lookup.load();
  return current ? current(context, text) : std::string(text);
}

// One pass, so that an argument holding "%2" is taken as it is.
std::string Filled(const std::string& pattern, std::initializer_list<std::string> arguments) {
  const std::vector<std::string> values(arguments);
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // A placeholder without its argument stays as written: with one argument, "%1 %2" keeps its
    // "%2".
    if (pattern[i] == '%' && next >= '1' && next <= '9' && std::size_t(next - '1') < values.size()) {
      text += values[std::size_t(next - '1')];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}
