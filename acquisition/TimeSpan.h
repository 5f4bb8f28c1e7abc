#pragma once
// Time spans as people type them on the command line: "10ms", "1s", "1.5min" (or "1,5min"), "2h",
// "7d"; a bare number counts as seconds.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Why a text gives no span.
enum class TimeSpanFault {
  None,
  NotASpan,              // an unknown unit, a sign, a stray character
  FinerThanMillisecond,  // "1.5ms", "0.0005s"
  TooLong,               // more than the milliseconds' counter holds
};

struct TimeSpanReading {
  std::optional<std::chrono::milliseconds> span;
  TimeSpanFault fault = TimeSpanFault::None;
};

TimeSpanReading ReadTimeSpanText(std::string_view text);

// The span in whole milliseconds, or nothing when the text gives none (see TimeSpanFault).
std::optional<std::chrono::milliseconds> ParseTimeSpan(std::string_view text);

// An elapsed time as a clock shows it, "h:mm:ss" (hours unbounded); a negative span shows 0:00:00.
std::string HoursMinutesSeconds(std::chrono::seconds elapsed);
