/*
 * Feeds tables of texts to the parsers for time spans and channel lists, and compares each result
 * with a value or with nothing. Each span is read by two functions, which must agree on it.
 */
#include <gtest/gtest.h>

#include "ChannelList.h"
#include "TimeSpan.h"

namespace {

using namespace std::chrono_literals;

// A bare number is in seconds, and a comma or a point may mark the decimals, but not both.
// 106751991167301 days are 9223372036854806400 seconds, just past the largest signed 64-bit
// number, so the last row tries an overflow.
TEST(TimeSpan, UnitsFractionsAndRefusals) {
  constexpr auto kNotASpan = TimeSpanFault::NotASpan;
  constexpr auto kFiner = TimeSpanFault::FinerThanMillisecond;
  constexpr auto kTooLong = TimeSpanFault::TooLong;
  struct {
    const char* text;
    std::optional<std::chrono::milliseconds> span;
    TimeSpanFault fault = TimeSpanFault::None;
  } cases[] = {
      {"10ms", 10ms},
      {"1s", 1s},
      {"1.5min", 90s},
      {"2h", 2h},
      {"7d", 168h},
      {"30", 30s},
      {"0.001", 1ms},
      {".5s", 500ms},
      {"0,25s", 250ms},
      {"1.0000000000s", 1s},
      {"1,5.0s", {}, kNotASpan},
      {"0", 0ms},
      {"0.0005s", {}, kFiner},
      {"1.5ms", {}, kFiner},
      {"0.0000000001d", {}, kFiner},
      {"5q", {}, kNotASpan},
      {"-1s", {}, kNotASpan},
      {"1 s", {}, kNotASpan},
      {"", {}, kNotASpan},
      {"s", {}, kNotASpan},
      {"1.2.3s", {}, kNotASpan},
      {"99999999999999999999s", {}, kTooLong},
      {"106751991167301d", {}, kTooLong},
  };
  for (const auto& c : cases) {
    const TimeSpanReading reading = ReadTimeSpanText(c.text);
    EXPECT_EQ(reading.span, c.span) << c.text;
    EXPECT_EQ(reading.fault, c.fault) << c.text;
    EXPECT_EQ(ParseTimeSpan(c.text), c.span) << c.text;
  }
}

// Channels come back ascending and without duplicates: "7,2-4" gives 2, 3, 4, 7. One bad item
// refuses the whole list.
TEST(ChannelList, RangesListsAndUnknownChannels) {
  using Channels = std::optional<std::vector<int>>;
  struct {
    const char* text;
    Channels channels;
  } cases[] = {
      {"1-8", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}},
      {"3", std::vector<int>{3}},
      {"7,2-4", std::vector<int>{2, 3, 4, 7}},
      {"1,1,2-3,3", std::vector<int>{1, 2, 3}},
      {"0", {}},
      {"9", {}},
      {"1-9", {}},
      {"4-2", {}},
      {"1,", {}},
      {"", {}},
      {"a", {}},
      {"1-", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseChannelList(c.text), c.channels) << c.text;
}

}  // namespace
