#pragma once
// The system's millisecond clock: a monotonic counter that wraps modulo 2^32 (about every 49.7
// days). Durations are taken as unsigned differences of two readings, which stay right across a
// wrap as long as they are shorter than the counter's period.

#include <cstdint>
#include <functional>

// A source of such readings; the owner of a stopwatch keeps one, so that tests can drive it.
using MillisecondClock = std::function<std::uint32_t()>;

// Milliseconds of the monotonic system clock, modulo 2^32.
std::uint32_t SystemMilliseconds();
