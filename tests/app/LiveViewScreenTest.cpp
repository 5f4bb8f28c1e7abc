// The overview page's live view on the screen, at the suite's screen scale: after a run of
// readings every meter and bar shows what a whole repaint shows, one needle each.
#include <gtest/gtest.h>

#include <cmath>

#include "AnalogMeter.h"
#include "OverviewPage.h"
#include "ScreenPixels.h"

namespace {

TEST(LiveViewOnScreen, MetersShowOneNeedleAfterARunOfReadings) {
  OverviewPage page;
  page.resize(633, 413);
  page.show();
  Screen(page);
  // The simulated box's signals at 20 ms: needles that creep, swing, jump and stand still.
  for (int tick = 0; tick < 500; ++tick) {
    const double t = tick * 0.02;
    TChannelValues readings{};
    readings[0] = static_cast<int>(2000 + 1500 * std::sin(2 * M_PI * 0.2 * t));
    readings[1] = static_cast<int>(2000 + 1500 * std::cos(2 * M_PI * 0.2 * t));
    readings[2] =
        static_cast<int>(std::fmod(t, 4.0) < 2 ? 2000 * std::fmod(t, 4.0) : 8000 - 2000 * std::fmod(t, 4.0));
    readings[3] = std::fmod(t, 2.0) < 1 ? 1000 : 3000;
    readings[4] = static_cast<int>(409.5 * std::fmod(t, 10.0));
    readings[5] = 2500;
    readings[6] = 1000 + (tick * 7919) % 41 - 20;
    readings[7] = 4095;
    page.ShowReadings(readings);
    QCoreApplication::processEvents();
  }
  const QImage shown = Screen(page);
  for (AnalogMeter* meter : page.findChildren<AnalogMeter*>()) meter->update();
  EXPECT_EQ(CountDifferences(shown, Screen(page), ScalingTolerance(page)), 0);
}

}  // namespace
