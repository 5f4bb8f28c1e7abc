// A time recording's samples as rows for any sink: dated from the recording's first reading, the
// samples so far first when subscribed during a recording, the sink's End at each recording's end, and
// no more rows after the sink refused one.
#include <gtest/gtest.h>

#include <vector>

#include "RowSink.h"
#include "TimeRecording.h"
#include "TimeRecordingRows.h"

namespace {

using namespace std::chrono_literals;

struct Row {
  std::chrono::system_clock::time_point utc;
  std::chrono::microseconds since;
  TChannelValues values;
  bool operator==(const Row&) const = default;
};

struct TakenRows : RowSink {
  bool Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds since,
            const TChannelValues& values) override {
    if (static_cast<int>(rows.size()) == refuseAt) return false;
    rows.push_back({utc, since, values});
    return true;
  }
  void End() override { ++ends; }
  std::vector<Row> rows;
  int refuseAt = -1;
  int ends = 0;
};

TEST(TimeRecordingRows, GivesTheSamplesAsRowsUntilTheSinkRefusesOne) {
  BoxLink noBox(nullptr);
  Acquisition acquisition(noBox);
  TimeRecording recording(acquisition);  // fed by hand
  std::uint32_t now = 5000;
  recording.Clock = [&] { return now; };
  const auto first = std::chrono::system_clock::time_point(1'700'000'000s);
  recording.WallClock = [&] { return first; };
  TakenRows sink;
  TimeRecordingRows rows(recording, sink);
  std::vector<int> taken;
  QObject::connect(&rows, &TimeRecordingRows::Taken, [&](int count) { taken.push_back(count); });
  const auto reading = [](int k) { return TChannelValues{k, 2 * k, 0, 0, 0, 0, 0, -k}; };

  recording.Start(0);  // 1 s at 20 ms
  recording.Take(reading(0));
  now += 20;
  recording.Take(reading(1));
  EXPECT_TRUE(sink.rows.empty());  // not subscribed yet
  ASSERT_TRUE(rows.Subscribe());
  now += 20;
  recording.Take(reading(2));
  recording.Stop();
  const std::vector<Row> expected{
      {first, 0ms, reading(0)}, {first + 20ms, 20ms, reading(1)}, {first + 40ms, 40ms, reading(2)}};
  EXPECT_EQ(sink.rows, expected);
  EXPECT_EQ(taken, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(sink.ends, 1);

  // Subscribed while no recording runs: the samples of the one before stay out; the next recording
  // goes in until the sink refuses its second row.
  sink.rows.clear();
  ASSERT_TRUE(rows.Subscribe());
  EXPECT_TRUE(sink.rows.empty());
  sink.refuseAt = 1;
  recording.Start(0);
  for (int k = 0; k < 4; ++k, now += 20) recording.Take(reading(k));
  recording.Stop();
  EXPECT_EQ(sink.rows.size(), 1u);
  EXPECT_FALSE(rows.Subscribed());
  EXPECT_EQ(sink.ends, 1);
}

}  // namespace
