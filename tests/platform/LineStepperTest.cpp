#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "LineStepper.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

Pixels Walk(int x1, int y1, int x2, int y2) {
  Pixels pixels;
  StepLine(x1, y1, x2, y2, [&](int x, int y) { pixels.emplace_back(x, y); });
  return pixels;
}

struct LineCase {
  int x1, y1, x2, y2;
};

class LineStepperTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineStepperTest, SetsFirstPointNeverLastAndStaysConnected) {
  const auto [x1, y1, x2, y2] = GetParam();
  const Pixels pixels = Walk(x1, y1, x2, y2);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1))));
  EXPECT_EQ(pixels.front(), std::make_pair(x1, y1));
  for (size_t i = 1; i < pixels.size(); ++i) {
    EXPECT_LE(std::abs(pixels[i].first - pixels[i - 1].first), 1);
    EXPECT_LE(std::abs(pixels[i].second - pixels[i - 1].second), 1);
  }
  // The pixel before the excluded end touches it.
  EXPECT_LE(std::abs(pixels.back().first - x2), 1);
  EXPECT_LE(std::abs(pixels.back().second - y2), 1);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), std::make_pair(x2, y2)), 0);
}

TEST_P(LineStepperTest, ReversedLineCoversTheSamePixels) {
  const auto [x1, y1, x2, y2] = GetParam();
  Pixels forward = Walk(x1, y1, x2, y2);
  Pixels backward = Walk(x2, y2, x1, y1);
  forward.emplace_back(x2, y2);
  backward.emplace_back(x1, y1);
  EXPECT_EQ(std::set(forward.begin(), forward.end()), std::set(backward.begin(), backward.end()));
}

INSTANTIATE_TEST_SUITE_P(Octants, LineStepperTest,
                         ::testing::Values(LineCase{0, 0, 10, 3}, LineCase{0, 0, 3, 10},
                                           LineCase{10, 3, 0, 0}, LineCase{0, 10, 3, 0},
                                           LineCase{19, 45, 11, 37}, LineCase{68, 94, 125, 37},
                                           LineCase{0, 0, 2, 1}, LineCase{5, 5, 5, -7},
                                           LineCase{-3, 2, 9, 2}));

TEST(LineStepper, ZeroLengthLineDrawsNothing) {
  EXPECT_TRUE(Walk(4, 4, 4, 4).empty());
}

}  // namespace
