/*
 * Checks the text made from time records: a header, then one line per record in which milliseconds
 * and millivolts appear as seconds and volts. The expected text is written once with decimal
 * points and compared for two locales. The German expectation is derived from that same text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "QtPrinters.h"
#include "StoreRows.h"
#include "TimeRecordText.h"

namespace {

const QString kHeader = QStringLiteral("t/s\tCh1/V\tCh2/V\tCh3/V\tCh4/V\tCh5/V\tCh6/V\tCh7/V\tCh8/V");

// Trailing zeros go, so 1500 gives 1.5, while 86399984 keeps its three decimals as 86399.984. Read
// as signed, 4294967295 would come out as -0.001.
TEST(TimeRecordText, HeaderThenOneTabSeparatedLinePerRecordJoinedByCrLf) {
  const SampleStore records = TimeStore({
      {{0, 4095, 1500, 20, 1, 2500, 999, 4095}, 0},
      {{-7, 0, 10, 100, 1000, 2501, 1012, 4095}, 20},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 86399984},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 4294967295u},  // a recording's milliseconds are unsigned
  });
  const QString point = kHeader +
                        "\r\n0\t0\t4.095\t1.5\t0.02\t0.001\t2.5\t0.999\t4.095"
                        "\r\n0.02\t-0.007\t0\t0.01\t0.1\t1\t2.501\t1.012\t4.095"
                        "\r\n86399.984\t0\t0\t0\t0\t0\t0\t0\t0"
                        "\r\n4294967.295\t0\t0\t0\t0\t0\t0\t0\t0";
  EXPECT_EQ(TimeRecordText(records, QLocale::c()), point);
  EXPECT_EQ(TimeRecordText(records, QLocale(QLocale::English, QLocale::UnitedKingdom)), point);
  // The header has no point in it, so the replacement touches the numbers alone.
  QString comma = point;
  comma.replace('.', ',');
  EXPECT_EQ(TimeRecordText(records, QLocale(QLocale::German, QLocale::Germany)), comma);
}

TEST(TimeRecordText, NoRecordsGiveTheHeaderAloneWithoutALineBreak) {
  EXPECT_EQ(TimeRecordText(TimeStore({}), QLocale::c()), kHeader);
}

}  // namespace
