// The simulated box answers what the real box answers and no more: requests it cannot carry out fail
// and leave the caller's bytes alone.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "SimulatedBox.h"

// Both requests start inside the 64 KB and run past 0xFFFF: the read would end at 0x1000F, the
// download at 0x10001. They must fail as a whole, not be cut short at the end. The 0xEE fill tells
// an untouched buffer from one that was filled with zeros.
TEST(SimulatedBoxTest, RefusesWhatLiesOutsideTheControllersMemory) {
  SimulatedBox box;
  box.Attach();
  std::array<std::uint8_t, 32> bytes;
  bytes.fill(0xEE);
  const BoxStatus read = box.ReadMemory(0xFFF0, bytes);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.Failure(), BoxFailure::NotAnswered);
  for (const std::uint8_t byte : bytes) EXPECT_EQ(byte, 0xEE);

  const std::array<std::uint8_t, 4> image{1, 2, 3, 4};
  const BoxStatus download = box.Download(0xFFFE, image);
  ASSERT_FALSE(download);
  EXPECT_EQ(download.Failure(), BoxFailure::NotAnswered);
  // The image's first two bytes would still fit, so the zero here shows that not even these were
  // stored.
  EXPECT_EQ(box.Memory()[0xFFFE], 0);
  EXPECT_EQ(box.LastError().ValueOr(0), SimulatedBox::TransferError);
}

TEST(SimulatedBoxTest, AnswersOnlyWhileAttachedWithItsDescriptor) {
  SimulatedBox box;
  EXPECT_EQ(box.Descriptor().Failure(), BoxFailure::NoBox);
  EXPECT_TRUE(box.RequestLog().empty()) << "nothing reached a box that is not there";
  box.Attach();
  const BoxResult<TDeviceDescriptor> descriptor = box.Descriptor();
  ASSERT_TRUE(descriptor);
  EXPECT_EQ((*descriptor)[0], 18);
  EXPECT_EQ((*descriptor)[1], 1);
  EXPECT_EQ(DescriptorVendorId(*descriptor), 0x0547);
  // USB sends the low byte first: 0x31 | 0x21 << 8 gives 0x2131.
  EXPECT_EQ((*descriptor)[10] | (*descriptor)[11] << 8, 0x2131);
  box.Detach();
  EXPECT_EQ(box.Descriptor().Failure(), BoxFailure::NoBox);
}

TEST(SimulatedBoxTest, PluggingInPowersUpWithClearedMemoryAndTheCpuHeld) {
  SimulatedBox box;
  box.Attach();
  ASSERT_TRUE(box.WriteByte(0x0200, 0x42));
  // Writing 0 releases the CPU and 1 holds it. Without this step the checks after the second
  // Attach would prove nothing, since the CPU would have been held all along.
  ASSERT_TRUE(box.WriteByte(CpuResetRegister, 0));
  EXPECT_TRUE(box.CpuRunning());
  box.Detach();
  box.Attach();
  EXPECT_FALSE(box.CpuRunning());
  EXPECT_EQ(box.Memory()[0x0200], 0);
  EXPECT_EQ(box.Memory()[CpuResetRegister], 1);
}

TEST(SimulatedBoxTest, RequestLogKeepsOnlyTheMostRecentRequests) {
  SimulatedBox box;
  box.Attach();
  // The <= makes one write more than the log holds, at addresses 0 up to the capacity, so the
  // write to address 0 is the one that drops out.
  for (std::uint32_t i = 0; i <= SimulatedBox::RequestLogCapacity; ++i)
    box.WriteByte(static_cast<std::uint16_t>(i), 0);
  ASSERT_EQ(box.RequestLog().size(), SimulatedBox::RequestLogCapacity);
  EXPECT_EQ(box.RequestLog().front().address, 1u);
}
