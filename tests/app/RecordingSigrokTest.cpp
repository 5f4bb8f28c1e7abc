// sigrok counts in whole hertz: a recording's rate where it is one, else the smallest whole rate its
// interval fits a whole number of times, each sample held; a missing sample holds the one before.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ChannelTable.h"
#include "OpenFileAgain.h"
#include "RecordingSigrok.h"
#include "SigrokSession.h"
#include "StoreRows.h"

namespace {

TEST(RecordingSigrok, RatesAreWholeHertzAndSamplesAreHeldForTheirInterval) {
  const struct {
    int intervalMs;
    std::uint64_t hertz;
    int hold;
  } rates[] = {{20, 50, 1}, {50, 20, 1},     {30, 100, 3}, {120, 25, 3},
               {800, 5, 4}, {57600, 5, 288}, {1000, 1, 1}};
  for (const auto& r : rates) {
    EXPECT_EQ(SigrokRateFor(r.intervalMs, 1000).hertz, r.hertz) << r.intervalMs;
    EXPECT_EQ(SigrokRateFor(r.intervalMs, 1000).hold, r.hold) << r.intervalMs;
  }

  // 30 ms apart, the third reading missed: 100 Hz, each held three samples, the second held six.
  std::vector<TimeRow> records(3);
  for (int k = 0; k < 3; ++k) records[k].Values.fill(100 * (k + 1));
  records[0].Elapsed = 0;
  records[1].Elapsed = 30;
  records[2].Elapsed = 91;  // a millisecond late
  ChannelUnitTable table;
  table[1].name = QStringLiteral("Kessel");
  const ChannelTable units(table);
  const QByteArray bytes = TimeRecordingSigrok(TimeStore(records), 30, units);
  QTemporaryDir directory;
  QFile file(directory.filePath(QStringLiteral("r.sr")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  const FileRead read = OpenFileAgain(file.fileName());
  ASSERT_TRUE(read.file) << read.error.toStdString();
  EXPECT_EQ(read.file->channels[1].name, "Kessel");
  std::vector<double> values;
  for (std::size_t k = 0; k < read.file->Rows(); ++k) values.push_back(read.file->Values(0).At(k));
  EXPECT_EQ(values, (std::vector<double>{0.1, 0.1, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.3, 0.3, 0.3}));
  EXPECT_EQ(read.file->Times().At(11), 110000);  // 10 ms a sample, in microseconds
  EXPECT_TRUE(TimeRecordingSigrok(TimeStore({}), 30, units).isEmpty());
}

}  // namespace
