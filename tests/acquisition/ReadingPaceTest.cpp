/*
 * Checks that ReadingPace ticks only while enabled with a nonzero period, counting its ticks in a
 * short-lived event loop.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "ReadingPace.h"

namespace {

int TicksWithin(ReadingPace& pace, int milliseconds) {
  int ticks = 0;
  const QMetaObject::Connection counting = QObject::connect(&pace, &ReadingPace::Tick, [&] { ++ticks; });
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  // The lambda refers to the local count, so the connection must not outlive this call.
  QObject::disconnect(counting);
  return ticks;
}

TEST(ReadingPace, FiresWhileEnabledWithAPeriod) {
  ReadingPace timer(10, true);
  EXPECT_TRUE(timer.IsTicking());
  // About ten ticks fit into 100 ms; asking for three tolerates a slow machine.
  EXPECT_GE(TicksWithin(timer, 100), 3);
  timer.setEnabled(false);
  EXPECT_EQ(TicksWithin(timer, 50), 0);
}

TEST(ReadingPace, ZeroPeriodNeverFiresEvenWhenEnabled) {
  ReadingPace timer(0, true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_FALSE(timer.IsTicking());
  EXPECT_EQ(TicksWithin(timer, 50), 0);
  timer.setInterval(5);
  EXPECT_GT(TicksWithin(timer, 60), 0);
}

}  // namespace
