/*
 * Turns a typed list into channel numbers by setting one bit per channel, so order and repeats in
 * the text do not matter: "3,1-2,3" gives 1, 2, 3. One bad item rejects the whole list.
 */
#include "ChannelList.h"

#include <bitset>
#include <charconv>

#include "Readings.h"

namespace {

std::optional<int> ParseChannel(std::string_view text) {
  int channel = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), channel);
  // The end check refuses trailing characters, as in "3x" or the "4-5" left over from "2-4-5".
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (channel < 1 || channel > ChannelCount) return std::nullopt;
  return channel;
}

}  // namespace

std::optional<std::vector<int>> ParseChannelList(std::string_view text) {
  std::bitset<ChannelCount> chosen;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t dash = item.find('-');
    const std::optional<int> first = ParseChannel(item.substr(0, dash));
    const std::optional<int> last =
        dash == std::string_view::npos ? first : ParseChannel(item.substr(dash + 1));
    // An empty item fails here too, so "", "1," and "-3" are refused, as is the backward range
    // "4-2".
    if (!first || !last || *first > *last) return std::nullopt;
    for (int channel = *first; channel <= *last; ++channel) chosen.set(static_cast<std::size_t>(channel - 1));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  std::vector<int> channels;
  for (int channel = 1; channel <= ChannelCount; ++channel)
    if (chosen.test(static_cast<std::size_t>(channel - 1))) channels.push_back(channel);
  return channels;
}
