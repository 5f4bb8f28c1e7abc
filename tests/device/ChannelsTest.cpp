// The eight readings: how the channel block decodes, and what the simulated converter delivers.
#include <set>

#include "DeviceLinkFixture.h"

using namespace std::chrono_literals;

// With the 8051 still held in reset the box's memory holds exactly what was written.
TEST_F(DeviceLinkTest, ReadingsDecodeAsSixteenTimesHighPlusTheWholeLowByte) {
  struct Pair {
    std::uint8_t high, low;
    std::int32_t reading;
  };
  const Pair pairs[8] = {{0xFF, 0x0F, 4095}, {0x12, 0x03, 291}, {0x00, 0x20, 32}, {0xFF, 0xFF, 4335},
                         {0x00, 0x00, 0},    {0x01, 0x00, 16},  {0x00, 0x01, 1},  {0x80, 0x08, 2056}};
  box->Attach();
  // The unused first half of the block must not leak into the readings.
  for (std::uint16_t address = ChannelBlockAddress; address < ChannelReadingsAddress; ++address) {
    box->WriteByte(address, 0xAA);
  }
  for (std::uint16_t k = 0; k < 8; ++k) {
    box->WriteByte(ChannelReadingsAddress + 2 * k, pairs[k].high);
    box->WriteByte(ChannelReadingsAddress + 2 * k + 1, pairs[k].low);
  }
  const TChannelValues values = Readings();
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(values[k], pairs[k].reading) << "channel " << k + 1;
}

TEST_F(DeviceLinkTest, SimulatedSignalsFollowTheTimeSinceTheLastRelease) {
  struct Sample {
    std::chrono::nanoseconds at;  // on the box's clock; the 8051 is released at 5 s and again at 100 s
    TChannelValues expected;      // channel 7 is noise and checked apart
  };
  const Sample samples[] = {
      {5s, {2000, 3500, 0, 1000, 0, 2500, 0, 4095}},
      {6250ms, {3500, 2000, 2500, 3000, 512, 2500, 0, 4095}},
      {7s, {2882, 786, 4000, 1000, 819, 2500, 0, 4095}},
      {8750ms, {500, 2000, 500, 3000, 1536, 2500, 0, 4095}},
      {12500ms, {2000, 500, 1000, 3000, 3071, 2500, 0, 4095}},
      {100s, {2000, 3500, 0, 1000, 0, 2500, 0, 4095}},
      {101250ms, {3500, 2000, 2500, 3000, 512, 2500, 0, 4095}},
  };
  box->Attach();
  EXPECT_EQ(Readings(), TChannelValues{}) << "no readings before the first release";

  now = 5s;
  link->DownloadFirmware();
  std::set<std::int32_t> noise;
  for (const Sample& sample : samples) {
    SCOPED_TRACE(std::chrono::duration<double>(sample.at).count());
    if (sample.at == 100s) {
      now = sample.at;
      link->DownloadFirmware();
    }
    now = sample.at;
    const TChannelValues values = Readings();
    for (std::size_t k = 0; k < 8; ++k) {
      if (k == 6) continue;
      EXPECT_EQ(values[k], sample.expected[k]) << "channel " << k + 1;
    }
    EXPECT_GE(values[6], 980);
    EXPECT_LE(values[6], 1020);
    noise.insert(values[6]);
  }
  EXPECT_GT(noise.size(), 1u) << "channel 7 is noisy";
}

TEST_F(DeviceLinkTest, ReadingsAreFreshAtEveryReadAndTheNoiseIsSeeded) {
  auto other = std::make_shared<SimulatedBox>([this] { return now; });
  std::vector<TChannelValues> first, second;
  for (const auto& [which, readings] : {std::pair{box, &first}, std::pair{other, &second}}) {
    UseBox(which);
    which->Attach();
    now = 0s;
    link->DownloadFirmware();
    for (int i = 0; i < 20; ++i) {
      now = std::chrono::milliseconds(20 * i);
      readings->push_back(Readings());
    }
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first[0], first[1]);
}

// Whatever the converter can deliver goes into the block and comes out of it unchanged.
TEST(ReadingBytesTest, EveryConverterReadingSurvivesPackingAndUnpacking) {
  EXPECT_EQ(PackReading(0x123).High, 0x12);
  EXPECT_EQ(PackReading(0x123).Low, 0x03);
  for (std::int32_t counts = 0; counts <= FullScaleCount; ++counts) {
    const TReadingBytes bytes = PackReading(counts);
    ASSERT_LE(bytes.Low, 0x0F) << counts;
    ASSERT_EQ(UnpackReading(bytes.High, bytes.Low), counts);
  }
}
