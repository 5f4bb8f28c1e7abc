#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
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

// The clipped walk against the whole walk cut to a 40 x 30 image at (0, 0).
constexpr int kW = 40, kH = 30;

Pixels WalkCut(int x1, int y1, int x2, int y2) {
  Pixels pixels;
  StepLine(x1, y1, x2, y2, [&](std::int64_t x, std::int64_t y) {
    if (x >= 0 && y >= 0 && x < kW && y < kH) pixels.emplace_back(x, y);
  });
  return pixels;
}

Pixels WalkClipped(int x1, int y1, int x2, int y2) {
  Pixels pixels;
  StepLineClipped(x1, y1, x2, y2, 0, 0, kW, kH,
                  [&](std::int64_t x, std::int64_t y) { pixels.emplace_back(x, y); });
  return pixels;
}

class ClippedLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ClippedLineTest, VisitsExactlyTheWholeWalksPixelsInsideTheImage) {
  const auto [x1, y1, x2, y2] = GetParam();
  EXPECT_EQ(WalkClipped(x1, y1, x2, y2), WalkCut(x1, y1, x2, y2));
  EXPECT_EQ(WalkClipped(x2, y2, x1, y1), WalkCut(x2, y2, x1, y1));
}

INSTANTIATE_TEST_SUITE_P(CrossingTheImage, ClippedLineTest,
                         ::testing::Values(
                             // through the image from side to side, flat and steep, both ways
                             LineCase{-50, 3, 90, 27}, LineCase{-50, 27, 90, 3}, LineCase{5, -40, 33, 70},
                             LineCase{33, -40, 5, 70},
                             // entering and leaving through neighbouring sides, near the corners
                             LineCase{-7, 10, 12, -9}, LineCase{30, -5, 47, 12}, LineCase{45, 20, 28, 36},
                             LineCase{-3, 22, 9, 34},
                             // passing a corner by one pixel, and through it
                             LineCase{-10, 9, 10, -11}, LineCase{-10, 10, 10, -10},
                             LineCase{-20, -20, 50, 50}, LineCase{60, -30, -10, 40},
                             // starting or ending inside
                             LineCase{20, 15, 200, 40}, LineCase{-200, 80, 20, 15},
                             LineCase{39, 29, -1000, -999},
                             // along the edges and just outside them
                             LineCase{-5, 0, 50, 0}, LineCase{-5, 29, 50, 29}, LineCase{0, -5, 0, 40},
                             LineCase{39, 40, 39, -5}, LineCase{-5, -1, 50, -1}, LineCase{40, -5, 40, 40},
                             // ties at every half pixel (slope 1/2), and missing the image entirely
                             LineCase{-9, -5, 51, 25}, LineCase{51, 25, -9, -5}, LineCase{-30, 45, 70, 35},
                             LineCase{-100, -1, -1, -100}));

TEST(ClippedLine, AgreesWithTheWholeWalkOnRandomLines) {
  std::mt19937 random(812);
  std::uniform_int_distribution<int> coordinate(-120, 160);
  for (int n = 0; n < 4000; ++n) {
    const int x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random),
              y2 = coordinate(random);
    ASSERT_EQ(WalkClipped(x1, y1, x2, y2), WalkCut(x1, y1, x2, y2))
        << x1 << "," << y1 << " -> " << x2 << "," << y2;
  }
}

// The pointer walk over a raster against the coordinate walk, for every direction and for short
// lines, whose first steps decide ties.
TEST(LineInRaster, VisitsTheWholeWalksPixelsInItsOrder) {
  constexpr int kWidth = 64, kHeight = 48, kStride = 70;  // rows longer than the image, as QImage pads
  std::vector<int> raster(kStride * kHeight);
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> column(0, kWidth - 1), row(0, kHeight - 1), near(-5, 5);
  for (int n = 0; n < 4000; ++n) {
    const int x1 = column(random), y1 = row(random);
    // Half of the lines one to five pixels long, as a recording's segments are.
    const bool shortLine = n % 2 == 0;
    const int x2 = shortLine ? std::clamp(x1 + near(random), 0, kWidth - 1) : column(random);
    const int y2 = shortLine ? std::clamp(y1 + near(random), 0, kHeight - 1) : row(random);
    Pixels walked;
    StepLineInRaster(raster.data(), kStride, x1, y1, x2, y2, [&](int* pixel) {
      const auto offset = pixel - raster.data();
      walked.emplace_back(offset % kStride, offset / kStride);
    });
    ASSERT_EQ(walked, Walk(x1, y1, x2, y2)) << x1 << "," << y1 << " -> " << x2 << "," << y2;
  }
}

// A line from one end of the accepted range to the other passes lattice points; from such a
// point on its pixels are those of a short line of the same slope from there, so the image shows
// what the short line shows. Walking the long line whole would take billions of steps.
struct LongLineCase {
  std::int64_t x1, y1, x2, y2;  // the long line, through (sx1, sy1)
  int sx1, sy1, sx2, sy2;       // a short line of the same direction, beyond the image
};

class LongLineTest : public ::testing::TestWithParam<LongLineCase> {};

TEST_P(LongLineTest, ShowsWhatTheShortLineOfTheSameSlopeShows) {
  const LongLineCase c = GetParam();
  Pixels pixels;
  StepLineClipped(c.x1, c.y1, c.x2, c.y2, 0, 0, kW, kH,
                  [&](std::int64_t x, std::int64_t y) { pixels.emplace_back(x, y); });
  EXPECT_FALSE(pixels.empty());
  EXPECT_EQ(pixels, WalkCut(c.sx1, c.sy1, c.sx2, c.sy2));
}

constexpr std::int64_t kFar = std::int64_t{1} << 30;

INSTANTIATE_TEST_SUITE_P(
    EndsAtTheLimits, LongLineTest,
    ::testing::Values(
        // the diagonals through (0, 0) and (0, 29), both ways
        LongLineCase{-kFar, -kFar, kFar, kFar, -1, -1, 100, 100},
        LongLineCase{kFar, kFar, -kFar, -kFar, 100, 100, -1, -1},
        LongLineCase{-kFar, 29 + kFar, kFar, 29 - kFar, -1, 30, 100, -71},
        // slope 1/2 through (0, 0): a tie at every other column, rounded by direction
        LongLineCase{-kFar, -kFar / 2, kFar, kFar / 2, -2, -1, 100, 50},
        LongLineCase{kFar, kFar / 2, -kFar, -kFar / 2, 100, 50, -2, -1},
        // steep, slope 3 through (12, 0)
        LongLineCase{12 - kFar / 3, -3 * (kFar / 3), 12 + kFar / 3, 3 * (kFar / 3), 11, -3, 30, 54},
        // flat and plumb from one limit to the other
        LongLineCase{-kFar, 7, kFar, 7, -1, 7, 100, 7}, LongLineCase{5, kFar, 5, -kFar, 5, 100, 5, -1}));

}  // namespace
