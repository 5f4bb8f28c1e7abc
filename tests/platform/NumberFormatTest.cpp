#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "NumberFormat.h"
#include "QtPrinters.h"

namespace {

const QLocale kC(QLocale::C);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// The C library's conversions follow the process locale, which the window system sets from the
// environment at start (LANG=de_DE.UTF-8 gives a decimal comma); the formats must not. Each case runs
// under a German locale, one whose decimal separator takes two bytes (U+066B) and "C".
struct ProcessLocale {
  const char* name;
  const char* decimalPoint;
};

void PrintTo(const ProcessLocale& locale, std::ostream* out) {
  *out << locale.name;
}

class NumberFormat : public ::testing::TestWithParam<ProcessLocale> {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    // A missing locale fails the test: without it the case proves nothing. ./test generates them.
    ASSERT_NE(std::setlocale(LC_ALL, GetParam().name), nullptr) << GetParam().name << " is not installed";
    ASSERT_STREQ(std::localeconv()->decimal_point, GetParam().decimalPoint);
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

INSTANTIATE_TEST_SUITE_P(ProcessLocales, NumberFormat,
                         ::testing::Values(ProcessLocale{"de_DE.UTF-8", ","},
                                           ProcessLocale{"ps_AF.UTF-8", "\u066B"}, ProcessLocale{"C", "."}),
                         [](const auto& info) {
                           const std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

TEST_P(NumberFormat, GeneralFormatOfTheTimeExport) {
  struct {
    double value;
    const char* point;
    const char* comma;
  } cases[] = {
      {20 / 1000.0, "0.02", "0,02"},
      {4095 / 1000.0, "4.095", "4,095"},
      {1500 / 1000.0, "1.5", "1,5"},
      {0 / 1000.0, "0", "0"},
      {86399984 / 1000.0, "86399.984", "86399,984"},
      {4294967295u / 1000.0, "4294967.295", "4294967,295"},
      {-7 / 1000.0, "-0.007", "-0,007"},
      {0.1 + 0.2, "0.3", "0,3"},  // 15 significant digits hide the binary noise
      {1234567.0, "1234567", "1234567"},
      {0.00001, "0.00001", "0,00001"},
      {0.0000015, "1.5E-6", "1,5E-6"},                            // below 0.00001: scientific
      {1e20, "1E20", "1E20"},                                     // more than 15 integer digits
      {999999999999999.5, "1E15", "1E15"},                        // rounding carries into a new digit
      {562949953421312.5, "562949953421313", "562949953421313"},  // an exact half at the 16th digit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatG(c.value, kC), c.point) << c.value;
    EXPECT_EQ(FormatG(c.value, kEnglish), c.point) << c.value;
    EXPECT_EQ(FormatG(c.value, kGerman), c.comma) << c.value;
  }
}

TEST_P(NumberFormat, FixedFormatOfTheXyExportRoundsHalvesAwayFromZero) {
  struct {
    double value;
    const char* point;
    const char* comma;
  } cases[] = {
      {125 / 1000.0, "0.13", "0,13"},  // 0.125 is exact in binary: a true half, rounded up
      {625 / 1000.0, "0.63", "0,63"},  {1500 / 1000.0, "1.50", "1,50"},
      {4095 / 1000.0, "4.09", "4,09"},  // 4.095 is stored just below the half
      {0 / 1000.0, "0.00", "0,00"},    {9.999, "10.00", "10,00"},
      {-0.125, "-0.13", "-0,13"},      {-0.001, "0.00", "0,00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatF(c.value, 2, kC), c.point) << c.value;
    EXPECT_EQ(FormatF(c.value, 2, kGerman), c.comma) << c.value;
  }
  EXPECT_EQ(FormatF(2.5, 0, kC), "3");
}

}  // namespace
