// A disk that fills up, for real: a file system of 64 KiB that on_tiny_disk.sh mounts for this
// program alone (MORLU812_TINY_DISK). Writing along runs into it in the middle of a recording,
// saving finds it full; both say so in German, and the recording goes on whole.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <filesystem>
#include <string>

#include "QtPrinters.h"
#include "SaveRecordingFixture.h"
#include "WriteAlong.h"

namespace {

class TinyDiskTest : public SaveRecordingTest {
 protected:
  void SetUp() override {
    const char* mounted = std::getenv("MORLU812_TINY_DISK");
    if (!mounted) GTEST_SKIP() << "run through on_tiny_disk.sh";
    disk = mounted;
    SaveRecordingTest::SetUp();
  }

  void TearDown() override {
    SaveRecordingTest::TearDown();
    if (!disk.empty())
      for (const auto& entry : std::filesystem::directory_iterator(disk)) std::filesystem::remove_all(entry);
  }

  // Fills the disk until only about free bytes are left.
  void FillUpTo(std::uintmax_t free) {
    const std::uintmax_t available = std::filesystem::space(disk).available;
    ASSERT_GT(available, free);
    WriteAll(disk / "filler", std::string(available - free, 'x'));
    ASSERT_LE(std::filesystem::space(disk).available, free);
  }

  QString OnDisk(const std::string& name) const { return QString::fromStdString((disk / name).string()); }

  std::filesystem::path disk;
};

// 8 KiB left, of which the file's lock beside it takes a page, a 10-second recording of 500 samples
// written along: the disk fills after some fifty rows. The warning says so, writing along ends, and the
// recording runs to its end with all its samples; the file holds the whole rows that fitted.
TEST_F(TinyDiskTest, WritingAlongRunsIntoAFullDiskMidRecording) {
  FillUpTo(8192);
  answers.push_back({OnDisk("along.csv"), 0});
  savers->TimeWriteAlong->Action->trigger();
  ASSERT_TRUE(savers->TimeWriteAlong->IsOn());
  StartTime(3);
  TimeTicks(510, 20ms);

  EXPECT_FALSE(TimeRuns());
  EXPECT_EQ(timeRecording->Count(), 500);
  EXPECT_FALSE(savers->TimeWriteAlong->IsOn());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].startsWith(
      QStringLiteral("In „%1“ kann nicht weiter mitgeschrieben werden: der Datenträger ist voll.\n\n"
                     "Die Aufzeichnung läuft weiter und bleibt erhalten")
          .arg(QDir::toNativeSeparators(OnDisk("along.csv")))))
      << warnings[0].toStdString();

  const std::string written = ReadAll(disk / "along.csv");
  const std::string all =
      TimeRecordingCsv(timeRecording->Samples(), timeRecording->ClockStartUtc(), DecimalStyle::Point)
          .toStdString();
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), '\n');
  EXPECT_GT(written.size(), all.size() / 20);
  EXPECT_LT(written.size(), all.size() / 5);
  EXPECT_EQ(all.substr(0, written.size()), written);
  EXPECT_TRUE(savers->Time->HoldsUnsaved());
}

// Saving onto the full disk: a German reason, no half file, and the recording unsaved.
TEST_F(TinyDiskTest, SavingOntoAFullDiskSaysSo) {
  StartTime(3);
  TimeTicks(500, 20ms);
  FillUpTo(4096);
  for (const int filter : {0, 2}) {  // CSV, text
    SCOPED_TRACE(filter);
    warnings.clear();
    answers.push_back({OnDisk("saved"), filter});
    SaveAs(*savers->Time);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              QStringLiteral("„%1“ konnte nicht gespeichert werden.\n"
                             "Die Datei lässt sich nicht schreiben: der Datenträger ist voll.\n\n"
                             "Die Aufzeichnung bleibt erhalten.")
                  .arg(QDir::toNativeSeparators(OnDisk("saved"))));
    EXPECT_FALSE(std::filesystem::exists(disk / "saved"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), {}), 1);  // the filler alone
  }
  EXPECT_TRUE(savers->Time->HoldsUnsaved());
}

}  // namespace
