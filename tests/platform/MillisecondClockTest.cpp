/*
 * Brackets two SystemMilliseconds readings with a steady clock and sleeps 60 ms between them, so
 * their difference has a bound on both sides.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "MillisecondClock.h"

namespace {

TEST(MillisecondClock, CountsMillisecondsOfTheSystemClock) {
  const auto start = std::chrono::steady_clock::now();
  const std::uint32_t first = SystemMilliseconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const std::uint32_t second = SystemMilliseconds();
  // Spans both readings, so it bounds their difference; duration_cast truncates, hence the + 1.
  const auto passed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  const std::uint32_t difference = second - first;  // unsigned, as a stopwatch takes it
  EXPECT_GE(difference, 59u);
  EXPECT_LE(difference, static_cast<std::uint32_t>(passed) + 1);
}

}  // namespace
