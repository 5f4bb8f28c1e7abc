/*
 * Checks trigger conditions from their text to the rows a capture keeps. Parsed turns the text
 * into a condition, a CapturePlan adds the times, the stop condition and re-arming, and
 * TriggeredCapture judges each row by the value Volts gives it and passes captures to a
 * KeepingSink. The rows carry chosen millivolts on channel 7 and lie 100 ms apart, so a capture
 * can be compared as a list of row indexes. The later tests check the parser alone: the spellings
 * it accepts and the messages it gives.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ChannelTable.h"
#include "SimulatedSignals.h"
#include "TriggerCondition.h"
#include "TriggeredCapture.h"

namespace {

using namespace std::chrono_literals;

// What a capture sink was given: each capture's trigger row and rows by their index (rows are 100 ms
// apart), and how it ended.
struct Kept {
  int trigger = -1;
  int preRows = 0;
  std::vector<int> rows;
  // Empty while the capture has not ended, as when the rows run out during it.
  std::optional<CaptureEnd> end;
  bool operator==(const Kept&) const = default;
};

// Begin adds an entry and Take and End work on the last one, so a capture's Begin must come before
// its rows and its end.
class KeepingSink : public CaptureSink {
 public:
  explicit KeepingSink(std::chrono::microseconds step) : step_(step) {}
  bool Begin(int number, const CaptureRow& trigger, int preRows) override {
    // Captures are numbered from 1 without gaps: with none kept yet, the first must be number 1.
    EXPECT_EQ(number, static_cast<int>(captures.size()) + 1);
    captures.push_back({Index(trigger), preRows, {}, {}});
    return true;
  }
  bool Take(const CaptureRow& row) override {
    captures.back().rows.push_back(Index(row));
    return true;
  }
  void End(CaptureEnd why) override { captures.back().end = why; }

  std::vector<Kept> captures;

 private:
  // The index comes back from the time: 300 ms / 100 ms is row 3.
  int Index(const CaptureRow& row) const { return static_cast<int>(row.sinceStart / step_); }
  std::chrono::microseconds step_;
};

TriggerCondition Parsed(const std::string& text, const ChannelTable& channels = ChannelTable()) {
  auto parsed = ParseTriggerCondition(text, channels);
  // A text that does not parse fails the test here, and a default condition is returned so that
  // the other cases still run.
  if (auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *error;
  return std::holds_alternative<TriggerCondition>(parsed) ? std::get<TriggerCondition>(parsed)
                                                          : TriggerCondition{};
}

double Volts(int channel, const TChannelValues& values) {
  // Channels count from 1 and the values from 0, so channel 7 reads values[6]; 1050 counts there
  // meet a level of 1.05.
  return CountsToVolts(values[static_cast<std::size_t>(channel - 1)]);
}

// Channel 7's millivolts, one row each 100 ms, through a capture.
std::vector<Kept> Captured(const CapturePlan& plan, const std::vector<int>& millivolts) {
  // Nothing stops the capture after the last row, so one still running then is returned without an
  // end.
  KeepingSink sink(100ms);
  TriggeredCapture capture(plan, Volts, sink);
  for (std::size_t i = 0; i < millivolts.size(); ++i) {
    CaptureRow row;
    row.sinceStart = static_cast<int>(i) * 100ms;
    row.values[6] = millivolts[i];
    EXPECT_TRUE(capture.Take(row));
  }
  return sink.captures;
}

TEST(Trigger, CapturesOnChosenSequences) {
  constexpr auto kTime = CaptureEnd::Time;
  constexpr auto kCondition = CaptureEnd::Condition;
  const std::nullopt_t open = std::nullopt;
  // In the first case row 3 (1050) fires at 300 ms and the 200 ms post time ends at 500 ms, so
  // rows 3 and 4 stay and row 5 does not. With 300 ms of pre-trigger time and a trigger at row 5,
  // the rows from 200 ms on stay: 2, 3 and 4 before the trigger. In the hysteresis case 1031 is
  // not far enough below 1.05 to fire again, but 1029 is, so the 1050 after it fires.
  struct {
    const char* what;
    const char* start;
    std::chrono::microseconds pre = 0us;
    // Without a post time a capture runs until its stop condition, or is still open when the rows
    // end.
    std::optional<std::chrono::microseconds> post;
    const char* stop = nullptr;
    bool rearm = false;
    std::vector<int> millivolts;
    std::vector<Kept> captures;
  } cases[] = {
      {"rising: the level itself fires; the post time is half-open",
       "Ch7>1.05",
       0us,
       200ms,
       nullptr,
       false,
       {1000, 1020, 1049, 1050, 1060, 1000, 1070},
       {{3, 0, {3, 4}, kTime}}},
      {"falling, until the end",
       "Ch7<0.95",
       0us,
       {},
       nullptr,
       false,
       {1000, 960, 950, 940},
       {{2, 0, {2, 3}, open}}},
      {"entering a band",
       "Ch7 in 2..3",
       0us,
       {},
       nullptr,
       false,
       {1000, 1999, 2000, 3500},
       {{2, 0, {2, 3}, open}}},
      {"leaving a band at its end",
       "Ch7 out 0.9..1.1",
       0us,
       {},
       nullptr,
       false,
       {1000, 1099, 1100},
       {{2, 0, {2}, open}}},
      {"a full pre-trigger time: the row exactly that long before stays",
       "Ch7>1.05",
       300ms,
       {},
       nullptr,
       false,
       {1000, 1000, 1000, 1000, 1000, 1060},
       {{5, 3, {2, 3, 4, 5}, open}}},
      {"a trigger before the pre-trigger time has passed keeps what there is",
       "Ch7>1.05",
       300ms,
       {},
       nullptr,
       false,
       {1000, 1060},
       {{1, 1, {0, 1}, open}}},
      {"a trigger on the very first row; noise within the hysteresis never re-fires; the second "
       "capture's pre-trigger rows come after the first capture",
       "Ch7>1.05 hyst=0.02",
       200ms,
       100ms,
       nullptr,
       true,
       {1060, 1040, 1031, 1060, 1029, 1050},
       {{0, 0, {0}, kTime}, {5, 2, {3, 4, 5}, open}}},
      {"without hysteresis the next crossing fires",
       "Ch7>1.05",
       0us,
       100ms,
       nullptr,
       true,
       {1050, 1049, 1050},
       {{0, 0, {0}, kTime}, {2, 0, {2}, open}}},
      {"a level that stays met starts no second capture",
       "Ch7>1.05",
       0us,
       100ms,
       nullptr,
       true,
       {1060, 1060, 1060, 1060},
       {{0, 0, {0}, kTime}}},
      {"a stop condition ends with its row; not re-armed, nothing follows",
       "Ch7>1.05",
       0us,
       {},
       "Ch7<0.95",
       false,
       {1060, 1000, 950, 1060},
       {{0, 0, {0, 1, 2}, kCondition}}},
      {"the stop condition is judged from the row after the trigger on",
       "Ch7>1.05",
       0us,
       {},
       "Ch7>1",
       true,
       {1060, 1000, 900, 1070},
       {{0, 0, {0, 1}, kCondition}, {3, 0, {3}, open}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapturePlan plan{Parsed(c.start), c.pre, c.post, std::nullopt, c.rearm};
    // The stop text may be null, so it is parsed only where a case has one.
    if (c.stop) plan.stop = Parsed(c.stop);
    EXPECT_EQ(Captured(plan, c.millivolts), c.captures);
  }
}

TEST(Trigger, StopByHandAndArmAgain) {
  KeepingSink sink(100ms);
  TriggeredCapture capture({Parsed("Ch7>1.05"), 100ms, {}, {}, true}, Volts, sink);
  const auto take = [&](int index, int millivolts) {
    CaptureRow row;
    row.sinceStart = index * 100ms;
    row.values[6] = millivolts;
    capture.Take(row);
  };
  // Row 0 is the pre-trigger row, row 1 crosses the level and fires, and row 2 belongs to the same
  // capture.
  take(0, 1000);
  take(1, 1060);
  take(2, 1060);
  capture.Stop();  // by hand: not re-armed, though the plan says so
  EXPECT_EQ(capture.Now(), TriggeredCapture::State::Idle);
  // Rows taken while idle neither fire nor count as pre-trigger rows: row 4 lies within 100 ms of
  // the trigger at row 5, yet the second capture has none.
  take(3, 1000);
  take(4, 1060);
  capture.Arm();  // afresh: a level met already fires
  take(5, 1060);
  EXPECT_EQ(sink.captures,
            (std::vector<Kept>{{1, 1, {0, 1, 2}, CaptureEnd::ByHand}, {5, 0, {5}, std::nullopt}}));
  EXPECT_EQ(capture.Captures(), 2);
}

// Channel 7 of the simulated box: 1.000 V with whole millivolts of noise up to 20 mV either way.
TEST(Trigger, SimulatedNoiseFiresExactlyOnItsSamples) {
  SimulatedSignals generators;
  std::vector<int> millivolts;
  // The signals are sampled every 10 ms, but Captured dates the rows 100 ms apart, so the 100 ms
  // post time below makes each capture one row long.
  for (int i = 0; i < 20000; ++i) millivolts.push_back(generators.Counts(i * 0.01)[6]);
  // The index of the first sample at or above a level, found without the trigger code so that it
  // can check it; -1 if there is none.
  const auto first = [&](int atLeast) {
    for (std::size_t i = 0; i < millivolts.size(); ++i)
      if (millivolts[i] >= atLeast) return static_cast<int>(i);
    return -1;
  };
  const auto triggers = [&](const char* start) {
    std::vector<int> at;
    for (const Kept& kept : Captured({Parsed(start), 0us, 100ms, {}, true}, millivolts))
      at.push_back(kept.trigger);
    return at;
  };
  ASSERT_GT(first(1020), 0);  // the noise's top is reached, and not on the first sample
  EXPECT_EQ(triggers("Ch7>1.02").front(), first(1020));
  // The noise goes no lower than 980 mV, and firing again would need a fall to about 979 mV, so
  // one capture is all there is. With 0.01 below, about 990 mV is enough, which the noise reaches
  // often.
  EXPECT_EQ(triggers("Ch7>1.0 hyst=0.021"), std::vector<int>{first(1000)});
  EXPECT_GT(triggers("Ch7>1.0 hyst=0.01").size(), 100u);
}

TEST(TriggerCondition, ReadFromText) {
  ChannelUnitTable units;
  // Index 1 is channel 2. Its factor of 20 puts a level of 60 °C at 3 V.
  units[1].name = "Vorlauf";
  units[1].unit = "°C";
  units[1].factor = 20.0;
  const ChannelTable channels(units);
  struct {
    const char* text;
    TriggerCondition condition;
  } cases[] = {
      {"Ch7>1.05", {7, TriggerKind::Above, 1.05}},
      {"ch1 < 0,5", {1, TriggerKind::Below, 0.5}},
      {"Ch3 in 1..2", {3, TriggerKind::InBand, 1.0, 2.0}},
      {"Ch3 OUT -1..2.5 hyst=0.1", {3, TriggerKind::OutOfBand, -1.0, 2.5, 0.1}},
      {"Ch8>=4 hyst=0,01", {8, TriggerKind::Above, 4.0, 0.0, 0.01}},
      {"vorlauf>60", {2, TriggerKind::Above, 60.0}},
      {"Ch2<60", {2, TriggerKind::Below, 60.0}},
  };
  // The cases cover either letter case, spaces, a decimal comma, a channel's own name in place of
  // its number, and >= read as the same kind as >.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Parsed(c.text, channels), c.condition);
  }
  // Written back, the condition names the channel by its own name even though it was read as Ch2.
  EXPECT_EQ(TriggerText(Parsed("Ch2 out 1..2 hyst=0.25", channels), channels), "Vorlauf out 1..2 hyst=0.25");

  // Converted to its unit, the channel's value is what its level is judged against.
  const TriggerCondition hot = Parsed("Vorlauf>60", channels);
  // 3.0 V is 60 and meets the level, which is itself included; 2.999 V is 59.98 and does not.
  EXPECT_TRUE(hot.Meets(channels.Numbered(2).Value(3.0)));
  EXPECT_FALSE(hot.Meets(channels.Numbered(2).Value(2.999)));
}

TEST(TriggerCondition, SaysWhatIsWrong) {
  struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Ch9>1", "'Ch9>1': there is no channel 'Ch9' (the channels are Ch1, Ch2"},
      {">1", "no channel before the condition"},
      {"Ch7>", "'' is not a level"},
      {"Ch7>1V", "'1V' is not a level"},
      {"Ch7 = 1", "expected a condition such as Ch7>1.05"},
      {"Ch3 in 2..1", "the band 2..1 must run from low to high"},
      {"Ch3 in 1-2", "'1-2' is not a band (low..high"},
      {"Ch3 out 1..1.1 hyst=0.06", "too narrow for its hysteresis"},
      {"Ch7>1 hyst=-0.1", "hyst=-0.1 is not a hysteresis"},
      {"", "expected a condition"},
  };
  // Each expected text is a part of the message, so the words around it may change. The band
  // 1..1.1 is 0.1 wide: a hysteresis of 0.06 would fit once, but not from both edges, which takes
  // 0.12.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseTriggerCondition(c.text, ChannelTable());
    // The assertion comes first because std::get throws when the text was parsed as a condition
    // after all.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_NE(std::get<std::string>(parsed).find(c.message), std::string::npos)
        << std::get<std::string>(parsed);
  }
}

}  // namespace
