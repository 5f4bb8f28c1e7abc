/*
 * Counts the ticks a TTimer delivers while a nested event loop runs for a given time, with the
 * timer enabled, disabled or at period zero.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "TTimer.h"

namespace {

int TicksWithin(TTimer& timer, int milliseconds) {
  int ticks = 0;
  timer.OnTimer = [&](QObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  return ticks;
}

TEST(TTimer, FiresWhileEnabledWithAPeriod) {
  TTimer timer(nullptr, 10, true);
  EXPECT_TRUE(timer.IsTicking());
  // About ten periods fit into 100 ms; asking for three leaves room for a busy machine.
  EXPECT_GE(TicksWithin(timer, 100), 3);
  timer.setEnabled(false);
  EXPECT_EQ(TicksWithin(timer, 50), 0);
}

TEST(TTimer, ZeroPeriodNeverFiresEvenWhenEnabled) {
  TTimer timer(nullptr, 0, true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_FALSE(timer.IsTicking());
  EXPECT_EQ(TicksWithin(timer, 50), 0);
  // Still enabled, so the new period alone starts it.
  timer.setInterval(5);
  EXPECT_GT(TicksWithin(timer, 60), 0);
}

}  // namespace
