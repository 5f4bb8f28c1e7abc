// The file page's time axis for a file that says when it began: the local time of day at round
// steps, the finest whose labels fit side by side, dated where the span reaches into another day.
// Under a fixed time zone (Central European Time) and a text width of 6 pixels a character.
#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <chrono>

#include "LocalTimeZone.h"
#include "WallClockAxis.h"

namespace {

using namespace std::chrono;

constexpr std::int64_t kSecond = 1000000;

DiagramTickRoom Room(double min, double max) {
  return {min, max, 600, 60, 30, [](const QString& text) { return static_cast<int>(text.size()) * 6; }};
}

QStringList Texts(const WallClockTicks& ticks) {
  QStringList texts;
  for (const DiagramTick& tick : ticks.ticks) texts << tick.Text;
  return texts;
}

TEST(WallClockAxis, LabelsReadTheTimeOfDayAtTheFinestRoundStepThatFits) {
  const LocalTimeZone zone;
  const system_clock::time_point afternoon = sys_days{2026y / December / 17} + 13h + 3min + 20s;  // 14:03:20
  const system_clock::time_point lateEvening = sys_days{2026y / December / 17} + 22h + 30min;     // 23:30
  const struct {
    const char* what;
    system_clock::time_point first;
    double min, max;
    std::int64_t step;
    QStringList texts;  // empty: checked by the pattern below
  } cases[] = {
      {"12 s",
       afternoon,
       0,
       12,
       2 * kSecond,
       {"14:03:20", "14:03:22", "14:03:24", "14:03:26", "14:03:28", "14:03:30", "14:03:32"}},
      {"2 s, below a second",
       afternoon,
       0,
       2,
       kSecond / 2,
       {"14:03:20.0", "14:03:20.5", "14:03:21.0", "14:03:21.5", "14:03:22.0"}},
      {"2 s panned half an hour on",
       afternoon,
       1800.3,
       1802.3,
       kSecond / 2,
       {"14:33:20.5", "14:33:21.0", "14:33:21.5", "14:33:22.0"}},
      {"an hour",
       afternoon,
       0,
       3600,
       300 * kSecond,
       {"14:05", "14:10", "14:15", "14:20", "14:25", "14:30", "14:35", "14:40", "14:45", "14:50", "14:55",
        "15:00"}},
      {"two hours across midnight",
       lateEvening,
       0,
       7200,
       900 * kSecond,
       {"17.12. 23:30", "23:45", "18.12. 00:00", "00:15", "00:30", "00:45", "01:00", "01:15", "01:30"}},
      {"three days",
       afternoon,
       0,
       3 * 86400,
       12 * 3600 * kSecond,
       {"18.12. 00:00", "12:00", "19.12. 00:00", "12:00", "20.12. 00:00", "12:00"}},
      {"a month", afternoon, 0, 30 * 86400, 5 * 86400 * kSecond, {}},
  };
  for (const auto& c : cases) {
    const DiagramTickRoom room = Room(c.min, c.max);
    const WallClockTicks axis = WallClockAxis(c.first, room);
    EXPECT_EQ(axis.stepMicroseconds, c.step) << c.what;
    if (!c.texts.isEmpty()) {
      EXPECT_EQ(Texts(axis), c.texts) << c.what;
    } else {
      ASSERT_GE(axis.ticks.size(), 5u) << c.what;
      for (const DiagramTick& tick : axis.ticks)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.$")).match(tick.Text).hasMatch())
            << c.what << ": " << tick.Text.toStdString();
    }
    // Each label within the diagram, clear of its neighbours, at its time in seconds.
    double lastRight = -1e9;
    for (const DiagramTick& tick : axis.ticks) {
      ASSERT_GE(tick.Value, c.min) << c.what;
      ASSERT_LE(tick.Value, c.max) << c.what;
      if (tick.Text.isEmpty()) continue;
      const double px = (tick.Value - c.min) / (c.max - c.min) * room.PlotWidth;
      const double half = room.TextWidth(tick.Text) / 2.0;
      EXPECT_GE(px - half, std::max(lastRight, -double(room.LeftRoom)))
          << c.what << ": " << tick.Text.toStdString();
      EXPECT_LE(px + half, room.PlotWidth + room.RightRoom) << c.what;
      lastRight = px + half;
    }
  }
  // The tick of 14:05 stands 100 s after the first row.
  EXPECT_DOUBLE_EQ(WallClockAxis(afternoon, Room(0, 3600)).ticks.front().Value, 100);
}

TEST(WallClockAxis, FractionsTakeTheLocaleDecimalSignAndTheCursorReadsDateAndTime) {
  const LocalTimeZone zone;
  const system_clock::time_point afternoon = sys_days{2026y / December / 17} + 13h + 3min + 20s;
  const QLocale kept;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Texts(WallClockAxis(afternoon, Room(0, 2))).value(1), "14:03:20,5");
  EXPECT_EQ(WallClockText(afternoon, 7.0006, 3), "17.12.2026 14:03:27,001");
  QLocale::setDefault(kept);
  // Summer time: two hours ahead of UTC.
  EXPECT_EQ(WallClockText(sys_days{2026y / July / 1} + 10h, 0.25, 1), "01.07.2026 12:00:00.3");
}

}  // namespace
