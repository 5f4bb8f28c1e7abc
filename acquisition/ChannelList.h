#pragma once
// The channels a log or a reading covers, as typed: "1-8", "1,3", "2-4,7".

#include <optional>
#include <string_view>
#include <vector>

// Channel numbers 1..8, ascending and each once; nothing for a list that names another channel or
// does not parse.
std::optional<std::vector<int>> ParseChannelList(std::string_view text);
