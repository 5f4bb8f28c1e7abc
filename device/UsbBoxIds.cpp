/*
 * Chooses the USB ids to look for: one well-formed id from the environment replaces the whole
 * default list, and otherwise the defaults apply, so the list is never empty.
 */
#include "UsbBoxIds.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

std::vector<UsbId> DefaultBoxIds() {
  return {
      {0x0547, 0x2131},  // AN21xx
      {0x0547, 0x2235},  // FX
  };
}

namespace {

std::optional<std::uint16_t> ParseHex16(std::string_view digits) {
  if (digits.size() != 4) return std::nullopt;
  std::uint16_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // from_chars stops at the first character that is not a digit, so "0x54" has the right length
  // but fails the end test.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<UsbId> ParseUsbId(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint16_t> vendor = ParseHex16(text.substr(0, colon));
  // A second colon stays in this part and makes it too long, so "0547:2131:1" is refused.
  const std::optional<std::uint16_t> product = ParseHex16(text.substr(colon + 1));
  if (!vendor || !product) return std::nullopt;
  return UsbId{*vendor, *product};
}

std::vector<UsbId> BoxIdsFromEnvironment() {
  const char* value = std::getenv(UsbIdEnvironmentVariable);
  // A variable set to nothing counts as unset and draws no message.
  if (value == nullptr || *value == '\0') return DefaultBoxIds();
  if (const std::optional<UsbId> id = ParseUsbId(value)) return {*id};
  std::cerr << "morlu812: " << UsbIdEnvironmentVariable << "=\"" << value
            << "\" is not of the form vvvv:pppp (hexadecimal); the default ids are used.\n";
  return DefaultBoxIds();
}
