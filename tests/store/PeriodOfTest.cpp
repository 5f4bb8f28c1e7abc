// A signal's period over a run of rows: the simulated box's signals at 10 ms, with their offsets,
// over short runs and long ones (where the periods between the ends are counted), and none where
// there is no steady full period: constants, noise, too short a run, a pace that changed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "PeriodOf.h"
#include "SampleStore.h"
#include "SimulatedSignals.h"

namespace {

// `seconds` of rows at 10 ms of the simulated box's channel (0 to 7), or of `volts` where given;
// the box away for `gapSeconds` from `gapAt` on.
SampleStore Recorded(std::size_t channel, double seconds, std::function<double(double)> volts = {},
                     double gapAt = -1, double gapSeconds = 0) {
  SimulatedSignals signals;
  SampleStore store(1);
  for (std::int64_t ms = 0; ms < static_cast<std::int64_t>(seconds * 1000); ms += 10) {
    double t = ms / 1000.0;
    if (gapAt >= 0 && t >= gapAt && t < gapAt + gapSeconds) continue;
    const std::int64_t thousandths = volts ? std::llround(volts(t) * 1000) : signals.Counts(t)[channel];
    store.MutableTimes().Append(ms);
    store.MutableValues(0).AppendThousandths(thousandths);
  }
  store.Finish();
  return store;
}

double Sine(double t, double offset, double amplitude, double hertz) {
  return offset + amplitude * std::sin(2 * std::numbers::pi * hertz * t);
}

// 1 V and 3 V in turn, each for 0.2 to 2 s at random: full swings, but at no steady pace.
std::function<double(double)> RandomPulses() {
  return [random = std::mt19937(7), level = 1.0, until = 0.0](double t) mutable {
    if (t >= until) {
      level = 4 - level;
      until = t + 0.2 + static_cast<double>(random() % 1800) / 1000;
    }
    return level;
  };
}

TEST(PeriodOf, TheSimulatedSignalsPeriodsAndNoneWhereThereIsNone) {
  const struct {
    const char* what;
    SampleStore store;
    std::optional<double> seconds;  // none: no value
  } cases[] = {
      {"sine, 0.2 Hz about 2 V", Recorded(0, 60), 5.0},
      {"cosine", Recorded(1, 47), 5.0},
      {"triangle, 4 s", Recorded(2, 30), 4.0},
      {"square, 2 s", Recorded(3, 9.3), 2.0},
      {"sawtooth, 10 s", Recorded(4, 35), 10.0},
      {"2.5 V constant", Recorded(5, 60), {}},
      {"noise", Recorded(6, 60), {}},
      {"4.095 V constant", Recorded(7, 60), {}},
      {"a small sine on a large offset", Recorded(0, 20, [](double t) { return Sine(t, 3.9, 0.05, 1.25); }),
       0.8},
      {"a sine with noise",
       Recorded(0, 20, [](double t) { return Sine(t, 1, 0.5, 1) + 0.01 * std::sin(t * 917); }), 1.0},
      {"pulses at random intervals", Recorded(0, 60, RandomPulses()), {}},
      {"one and a half periods", Recorded(0, 7.5), {}},
      {"one full sawtooth period", Recorded(4, 19), {}},
      {"a gap of 2.3 s left out", Recorded(0, 60, {}, 21.1, 2.3), 5.0},
      {"long: 2 h of the sine, 1440 periods", Recorded(0, 7200), 5.0},
      {"long: the pace changed between the ends",
       Recorded(0, 3600, [](double t) { return Sine(t, 2, 1.5, t < 1800 ? 0.2 : 0.25); }),
       {}},
  };
  for (const auto& c : cases) {
    const std::optional<Period> period = PeriodOf(c.store, 0, 0, c.store.Rows());
    ASSERT_EQ(period.has_value(), c.seconds.has_value()) << c.what;
    if (!period) continue;
    EXPECT_NEAR(period->seconds, *c.seconds, 1e-4 * *c.seconds) << c.what;
    EXPECT_NEAR(period->Frequency(), 1 / *c.seconds, 1e-4 / *c.seconds) << c.what;
    EXPECT_GE(period->periods, 2u) << c.what;
  }
}

// Any run of the sine, wherever it starts, has its period once it holds two full ones.
TEST(PeriodOf, ARunAnywhereInTheSignal) {
  const SampleStore store = Recorded(0, 120);
  for (std::size_t first = 0; first < 2000; first += 137) {
    EXPECT_FALSE(PeriodOf(store, 0, first, first + 1000)) << first;  // 10 s: at most one full period
    const auto period = PeriodOf(store, 0, first, first + 1600);     // 16 s: at least two
    ASSERT_TRUE(period) << first;
    EXPECT_NEAR(period->seconds, 5.0, 1e-3) << first;
  }
}

}  // namespace
