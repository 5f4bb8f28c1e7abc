// The recordings as recorders, with no page: each switches its own pace and takes the acquisition's
// readings itself. What the paces never deliver in the window, such as a reading that arrives before
// the start or after the end, must not become a sample.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Acquisition.h"
#include "BoxLink.h"
#include "TimeRecording.h"
#include "XyRecording.h"

namespace {

// A box whose channel block holds the readings the test chooses, or that answers no read.
class ChosenReadingsBox final : public Box {
 public:
  std::optional<TChannelValues> readings = TChannelValues{};

  BoxResult<TDeviceDescriptor> Descriptor() override { return BoxFailure::NoBox; }
  BoxStatus WriteByte(std::uint16_t, std::uint8_t) override { return BoxFailure::NoBox; }
  BoxStatus ReadMemory(std::uint16_t address, std::span<std::uint8_t> bytes) override {
    if (!readings || address != ChannelBlockAddress || bytes.size() != ChannelBlockLength)
      return BoxFailure::NotAnswered;
    for (std::size_t k = 0; k < readings->size(); ++k) {
      const TReadingBytes packed = PackReading((*readings)[k]);
      bytes[ChannelReadingsAddress - ChannelBlockAddress + 2 * k] = packed.High;
      bytes[ChannelReadingsAddress - ChannelBlockAddress + 2 * k + 1] = packed.Low;
    }
    return BoxDone{};
  }
  BoxStatus Download(std::uint16_t, std::span<const std::uint8_t>) override { return BoxFailure::NoBox; }
  BoxResult<std::int32_t> LastError() override { return BoxFailure::NoBox; }
  std::uint64_t Arrivals() const override { return 0; }
};

// An acquisition over that box; the test ticks its paces by hand.
struct Readings {
  std::shared_ptr<ChosenReadingsBox> box = std::make_shared<ChosenReadingsBox>();
  BoxLink link{box};
  Acquisition acquisition{link};

  void Set(const TChannelValues& values) { box->readings = values; }
  void Fail() { box->readings.reset(); }
};

// The signals of a recording, in the order they came.
struct SignalLog {
  explicit SignalLog(Recording& recording) {
    QObject::connect(&recording, &Recording::Cleared, [this] { text += "cleared "; });
    QObject::connect(&recording, &Recording::Started, [this] { text += "started "; });
    QObject::connect(&recording, &Recording::SampleStored,
                     [this](int index) { text += "stored " + std::to_string(index) + " "; });
    QObject::connect(&recording, &Recording::Ended, [this] { text += "ended "; });
  }
  std::string text;
};

TEST(TimeRecorder, TakesReadingsOnlyWhileItRunsAndSwitchesItsPaceWithIt) {
  Readings box;
  TimeRecording recording(box.acquisition);
  ReadingPace& pace = box.acquisition.TimePace();
  std::uint32_t now = 5000;
  recording.Clock = [&] { return now; };
  SignalLog log(recording);
  const TChannelValues readings{1, 2, 3, 4, 5, 6, 7, 8};
  box.Set(readings);
  EXPECT_FALSE(pace.Enabled()) << "off until a start";

  box.acquisition.ReadForTime();  // before any start
  EXPECT_EQ(recording.Count(), 0);
  recording.Start(0);  // 1 s, 50 samples at 20 ms
  EXPECT_TRUE(recording.Running());
  EXPECT_EQ(recording.Interval(), 20);
  EXPECT_TRUE(pace.IsTicking());
  EXPECT_EQ(pace.Interval(), 20);
  for (int i = 0; i < 3; ++i, now += 20) box.acquisition.ReadForTime();
  recording.Stop();
  EXPECT_FALSE(pace.Enabled());
  recording.Stop();  // a second stop says nothing
  box.acquisition.ReadForTime();
  EXPECT_EQ(log.text, "cleared started stored 0 stored 1 stored 2 ended ");
  ASSERT_EQ(recording.Count(), 3);
  EXPECT_EQ(recording.Samples().Times().At(2), 40);
  EXPECT_EQ(recording.ValuesAt(2), readings);

  // Ended by its duration: the reading that finds the time up is not kept, and the pace stops.
  log.text.clear();
  recording.Start(0);
  EXPECT_TRUE(pace.IsTicking());
  box.acquisition.ReadForTime();
  now += 1000;
  box.acquisition.ReadForTime();
  EXPECT_EQ(log.text, "cleared started stored 0 ended ");
  EXPECT_FALSE(recording.Running());
  EXPECT_FALSE(pace.Enabled());
  EXPECT_EQ(recording.Count(), 1);
}

// A reading that failed measured nothing: it is no sample, but the recording's time runs from its
// first reading all the same, so that one without a box still ends at its duration.
TEST(TimeRecorder, MissedReadingsStoreNothingButTheTimeRunsOn) {
  Readings box;
  TimeRecording recording(box.acquisition);
  std::uint32_t now = 5000;
  recording.Clock = [&] { return now; };
  SignalLog log(recording);
  const TChannelValues readings{1, 2, 3, 4, 5, 6, 7, 8};

  recording.Start(0);  // 1 s at 20 ms
  box.Fail();
  box.acquisition.ReadForTime();  // the first reading starts the clock
  now += 20;
  box.Set(readings);
  box.acquisition.ReadForTime();
  now += 20;
  box.Fail();
  box.acquisition.ReadForTime();
  now += 20;
  box.Set(readings);
  box.acquisition.ReadForTime();
  ASSERT_EQ(recording.Count(), 2);
  EXPECT_EQ(recording.Samples().Times().At(0), 20);
  EXPECT_EQ(recording.Samples().Times().At(1), 60);

  log.text.clear();
  box.Fail();
  recording.Start(0);
  for (int i = 0; i < 60 && recording.Running(); ++i, now += 20) box.acquisition.ReadForTime();
  EXPECT_EQ(log.text, "cleared started ended ");
  EXPECT_EQ(recording.Count(), 0);
  EXPECT_FALSE(box.acquisition.TimePace().Enabled());
}

TEST(XyRecorder, ReadingsMoveThePreviousPointAndAChannelChangeForgetsIt) {
  Readings box;
  XyRecording recording(box.acquisition);
  SignalLog log(recording);
  std::string points;
  QObject::connect(&recording, &XyRecording::PointRead, [&](const XyPoint& point) {
    points += std::to_string(point.x) + "," + std::to_string(point.y) + " ";
  });
  box.Set({100, 200, 300, 0, 0, 0, 0, 0});
  box.acquisition.ReadForXy();  // idle: only the previous point moves
  ASSERT_TRUE(recording.Previous());
  EXPECT_EQ(*recording.Previous(), (XyPoint{100, 200}));
  EXPECT_EQ(recording.Count(), 0);

  recording.Start();
  EXPECT_FALSE(recording.Previous()) << "a start forgets the previous point";
  box.acquisition.ReadForXy();
  box.Set({100, 200, 999, 0, 0, 0, 0, 0});
  box.acquisition.ReadForXy();  // unchanged on the axes
  int channelChanges = 0;
  QObject::connect(&recording, &XyRecording::ChannelsChanged, [&] { ++channelChanges; });
  recording.SetChannelY(2);
  EXPECT_EQ(channelChanges, 1);
  EXPECT_FALSE(recording.Previous());
  box.acquisition.ReadForXy();  // counts as new after the change
  recording.Stop();
  box.Set({1, 2, 3, 4, 5, 6, 7, 8});
  box.acquisition.ReadForXy();
  EXPECT_EQ(log.text, "cleared started stored 0 stored 1 ended ");
  ASSERT_EQ(recording.Count(), 2);
  EXPECT_EQ(recording.PointAt(1), (TChannelValues{100, 200, 999, 0, 0, 0, 0, 0}));
  EXPECT_EQ(*recording.Previous(), (XyPoint{1, 3}));

  // A failed reading stores nothing: the cursor's point is the origin, the previous point stays.
  recording.Start();
  box.acquisition.ReadForXy();
  box.Fail();
  box.acquisition.ReadForXy();
  EXPECT_EQ(*recording.Previous(), (XyPoint{1, 3}));
  box.Set({1, 2, 3, 4, 5, 6, 7, 8});
  box.acquisition.ReadForXy();  // the same as before the failure
  EXPECT_EQ(recording.Count(), 1);
  EXPECT_EQ(points, "100,200 100,200 100,200 100,999 1,3 1,3 0,0 1,3 ");

  // A view whose cursor was wiped says so: the next reading counts as a change and is stored.
  recording.CursorWiped();
  box.acquisition.ReadForXy();
  EXPECT_EQ(recording.Count(), 2);
  EXPECT_EQ(recording.PointAt(1), recording.PointAt(0));
}

TEST(XyRecorder, ItsPaceRunsFromCreationAtTheChosenSpeedWhetherItRecordsOrNot) {
  Readings box;
  XyRecording recording(box.acquisition);
  ReadingPace& pace = box.acquisition.XyPace();
  EXPECT_TRUE(pace.IsTicking());
  EXPECT_EQ(recording.Speed(), 3);
  EXPECT_EQ(pace.Interval(), 100);
  for (int speed = 0; speed < static_cast<int>(XYTimeIntervals.size()); ++speed) {
    recording.SetSpeed(speed);
    EXPECT_EQ(pace.Interval(), XYTimeIntervals[speed]);
  }
  recording.Start();
  recording.Stop();
  EXPECT_TRUE(pace.IsTicking()) << "stopping keeps the cursor moving";
}

// As the window goes, neither recording may take another reading, running or not.
TEST(Recorders, ReleaseStopsThePacesAndNoReadingReachesTheRecordingsAfter) {
  Readings box;
  TimeRecording time(box.acquisition);
  XyRecording xy(box.acquisition);
  std::uint32_t now = 0;
  time.Clock = [&] { return now; };
  time.Start(4);
  xy.Start();
  box.Set({1, 2, 0, 0, 0, 0, 0, 0});
  box.acquisition.ReadForTime();
  box.acquisition.ReadForXy();
  int xyPointsRead = 0;
  QObject::connect(&xy, &XyRecording::PointRead, [&] { ++xyPointsRead; });

  xy.Release();
  time.Release();
  EXPECT_FALSE(box.acquisition.TimePace().Enabled());
  EXPECT_FALSE(box.acquisition.XyPace().Enabled());
  box.Set({3, 4, 0, 0, 0, 0, 0, 0});
  now += 20;
  box.acquisition.ReadForTime();  // a tick that was already on its way
  box.acquisition.ReadForXy();
  EXPECT_EQ(time.Count(), 1);
  EXPECT_EQ(xy.Count(), 1);
  EXPECT_EQ(xyPointsRead, 0);
  EXPECT_TRUE(time.Running()) << "released, not ended";
}

}  // namespace
