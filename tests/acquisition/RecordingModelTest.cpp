// The recordings as models, fed readings from outside: what the pages' timers never do, such as a
// reading that arrives before the start or after the end, must not become a sample.
#include <gtest/gtest.h>

#include <string>

#include "TimeRecording.h"
#include "XyRecording.h"

namespace {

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

TEST(TimeRecordingModel, TakesReadingsOnlyWhileItRunsAndEndsOnce) {
  TimeRecording recording;
  std::uint32_t now = 5000;
  recording.Clock = [&] { return now; };
  SignalLog log(recording);
  const TChannelValues readings{1, 2, 3, 4, 5, 6, 7, 8};

  recording.Take(readings);  // before any start
  EXPECT_EQ(recording.Count(), 0);
  recording.Start(0);  // 1 s, 50 samples at 20 ms
  EXPECT_TRUE(recording.Running());
  EXPECT_EQ(recording.Interval(), 20);
  for (int i = 0; i < 3; ++i, now += 20) recording.Take(readings);
  recording.Stop();
  recording.Stop();  // a second stop says nothing
  recording.Take(readings);
  EXPECT_EQ(log.text, "cleared started stored 0 stored 1 stored 2 ended ");
  ASSERT_EQ(recording.Count(), 3);
  EXPECT_EQ(recording.Records()[2].Elapsed, 40u);
  EXPECT_EQ(recording.Records()[2].Values, readings);

  // Ended by its duration: the reading that finds the time up is not kept.
  log.text.clear();
  recording.Start(0);
  recording.Take(readings);
  now += 1000;
  recording.Take(readings);
  EXPECT_EQ(log.text, "cleared started stored 0 ended ");
  EXPECT_FALSE(recording.Running());
  EXPECT_EQ(recording.Count(), 1);
}

// A reading that failed measured nothing: it is no sample, but the recording's time runs from its
// first reading all the same, so that one without a box still ends at its duration.
TEST(TimeRecordingModel, MissedReadingsStoreNothingButTheTimeRunsOn) {
  TimeRecording recording;
  std::uint32_t now = 5000;
  recording.Clock = [&] { return now; };
  SignalLog log(recording);
  const TChannelValues readings{1, 2, 3, 4, 5, 6, 7, 8};

  recording.Start(0);  // 1 s at 20 ms
  recording.Miss();    // the first reading starts the clock
  now += 20;
  recording.Take(readings);
  now += 20;
  recording.Miss();
  now += 20;
  recording.Take(readings);
  ASSERT_EQ(recording.Count(), 2);
  EXPECT_EQ(recording.Records()[0].Elapsed, 20u);
  EXPECT_EQ(recording.Records()[1].Elapsed, 60u);

  log.text.clear();
  recording.Start(0);
  for (int i = 0; i < 60 && recording.Running(); ++i, now += 20) recording.Miss();
  EXPECT_EQ(log.text, "cleared started ended ");
  EXPECT_EQ(recording.Count(), 0);
}

TEST(XyRecordingModel, ReadingsMoveThePreviousPointAndAChannelChangeForgetsIt) {
  XyRecording recording;
  SignalLog log(recording);
  recording.Take({100, 200, 300, 0, 0, 0, 0, 0});  // idle: only the previous point moves
  ASSERT_TRUE(recording.Previous());
  EXPECT_EQ(*recording.Previous(), (XyPoint{100, 200}));
  EXPECT_EQ(recording.Count(), 0);

  recording.Start();
  EXPECT_FALSE(recording.Previous()) << "a start forgets the previous point";
  recording.Take({100, 200, 300, 0, 0, 0, 0, 0});
  recording.Take({100, 200, 999, 0, 0, 0, 0, 0});  // unchanged on the axes
  int channelChanges = 0;
  QObject::connect(&recording, &XyRecording::ChannelsChanged, [&] { ++channelChanges; });
  recording.SetChannelY(2);
  EXPECT_EQ(channelChanges, 1);
  EXPECT_FALSE(recording.Previous());
  recording.Take({100, 200, 999, 0, 0, 0, 0, 0});  // counts as new after the change
  recording.Stop();
  recording.Take({1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(log.text, "cleared started stored 0 stored 1 ended ");
  ASSERT_EQ(recording.Count(), 2);
  EXPECT_EQ(recording.Records()[1], (TXYRecord{100, 200, 999, 0, 0, 0, 0, 0}));
  EXPECT_EQ(*recording.Previous(), (XyPoint{1, 3}));
}

}  // namespace
