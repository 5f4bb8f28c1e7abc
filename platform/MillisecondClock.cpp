/*
 * Reads the steady clock and keeps the low 32 bits of its milliseconds.
 */
#include "MillisecondClock.h"

#include <chrono>

std::uint32_t SystemMilliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
