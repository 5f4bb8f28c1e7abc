#include <gtest/gtest.h>

#include "TickScheduler.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

class TickSchedulerTest : public ::testing::Test {
 protected:
  // The clock starts far from zero: tick times must count from the start, not from the clock's zero.
  nanoseconds now = 5000s + 123us;

  TickScheduler Make(nanoseconds interval, TickScheduler::Ends ends = {}) {
    return TickScheduler(interval, ends, [this] { return now; });
  }
};

TEST_F(TickSchedulerTest, TicksOnTheGridFromTheStart) {
  TickScheduler scheduler = Make(10ms);
  EXPECT_FALSE(scheduler.Due());  // not started
  scheduler.Start();
  EXPECT_EQ(scheduler.Due(), 0);
  EXPECT_EQ(scheduler.SinceStart(), 0ns);
  EXPECT_FALSE(scheduler.Due());  // tick 1 lies ahead
  EXPECT_EQ(scheduler.NextDeadline(), 5000s + 123us + 10ms);
  now += 9999us;
  EXPECT_FALSE(scheduler.Due());
  now += 1us;
  EXPECT_EQ(scheduler.Due(), 1);
  EXPECT_EQ(scheduler.SinceStart(), 10ms);
}

TEST_F(TickSchedulerTest, ALateReadKeepsTheGridAndSkipsOnlyUnseenDeadlines) {
  TickScheduler scheduler = Make(10ms);
  scheduler.Start();
  ASSERT_EQ(scheduler.Due(), 0);
  now += 14ms;  // late, but tick 2 is not due yet: tick 1 is taken late, nothing is missed
  EXPECT_EQ(scheduler.Due(), 1);
  EXPECT_EQ(scheduler.NextDeadline() - (5000s + 123us), 20ms);  // not shifted by the lateness
  now += 41ms;  // 55 ms: ticks 2, 3 and 4 passed; only the latest is taken
  EXPECT_EQ(scheduler.Due(), 5);
  EXPECT_EQ(scheduler.Missed(), 3);
  EXPECT_FALSE(scheduler.Due());  // no catch-up burst
  now += 5ms;
  EXPECT_EQ(scheduler.Due(), 6);
  EXPECT_EQ(scheduler.Missed(), 3);
}

TEST_F(TickSchedulerTest, PassingOverAnAbsenceIsNotMissing) {
  TickScheduler scheduler = Make(100ms);
  scheduler.Start();
  ASSERT_EQ(scheduler.Due(), 0);
  now += 1050ms;
  scheduler.PassOver(now);  // ticks 1..10 passed while the box was away
  EXPECT_EQ(scheduler.PassedOver(), 10);
  EXPECT_FALSE(scheduler.Due());
  now += 50ms;
  EXPECT_EQ(scheduler.Due(), 11);
  EXPECT_EQ(scheduler.Missed(), 0);
}

TEST_F(TickSchedulerTest, EndsAtTheDurationOrTheCount) {
  // 1 s at 300 ms: ticks at 0, 300, 600 and 900 ms lie before the end.
  TickScheduler timed = Make(300ms, {.duration = 1s, .count = {}});
  timed.Start();
  for (int tick = 0; tick < 4; ++tick) {
    EXPECT_FALSE(timed.Finished());
    EXPECT_EQ(timed.Due(), tick);
    timed.RowTaken();
    now += 300ms;
  }
  EXPECT_TRUE(timed.Finished());
  EXPECT_FALSE(timed.Due());
  EXPECT_EQ(timed.Rows(), 4);

  // A late wake-up past the end takes no tick beyond it.
  TickScheduler late = Make(300ms, {.duration = 1s, .count = {}});
  late.Start();
  ASSERT_EQ(late.Due(), 0);
  now += 5s;
  EXPECT_EQ(late.Due(), 3);
  EXPECT_TRUE(late.Finished());

  // The count is of rows written; ticks that brought none do not count.
  TickScheduler counted = Make(10ms, {.duration = {}, .count = 2});
  counted.Start();
  ASSERT_EQ(counted.Due(), 0);
  counted.RowMissed();
  now += 10ms;
  ASSERT_EQ(counted.Due(), 1);
  counted.RowTaken();
  EXPECT_FALSE(counted.Finished());
  now += 10ms;
  ASSERT_EQ(counted.Due(), 2);
  counted.RowTaken();
  EXPECT_TRUE(counted.Finished());
  EXPECT_EQ(counted.Missed(), 1);
}

}  // namespace
