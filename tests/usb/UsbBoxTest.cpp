// The libusb box's calls as USB control transfers, seen by the box's core on the emulated bus.
#include <libusb.h>
#include <stdlib.h>

#include <array>

#include "EmulatedBoxFixture.h"

// The result is tested before it is dereferenced. The bytes must equal what the bus put into
// sysfs, and the core must have seen no request.
TEST_F(EmulatedBoxTest, DescriptorIsTheEnumeratedOneWithoutATransfer) {
  const BoxResult<TDeviceDescriptor> descriptor = usbBox->Descriptor();
  ASSERT_TRUE(descriptor);
  const std::vector<std::uint8_t> sent = EmulatedUsbBus::DeviceDescriptor(An21xxId);
  EXPECT_EQ(std::vector<std::uint8_t>(descriptor->begin(), descriptor->end()), sent);
  EXPECT_TRUE(box.core->Requests().empty());
}

TEST_F(EmulatedBoxTest, OtherIdsOnlyThroughTheEnvironment) {
  const UsbId fx2{0x04B4, 0x8613};  // keeps its reset register elsewhere
  box = TestBus().Plug(fx2);
  // A box is plugged in, but its id is not the one looked for, so the failure is the same as for
  // an empty port.
  EXPECT_EQ(usbBox->Descriptor().Failure(), BoxFailure::NoBox);

  ASSERT_EQ(setenv(UsbIdEnvironmentVariable, "04b4:8613", 1), 0);
  // The box object is built while the variable is set and used after it is cleared, so it must
  // take the id at construction. Clearing it before the assertions keeps it out of later tests
  // even if one of them fails.
  UseUsbBox(std::make_shared<UsbBox>());
  unsetenv(UsbIdEnvironmentVariable);
  const BoxResult<TDeviceDescriptor> descriptor = usbBox->Descriptor();
  ASSERT_TRUE(descriptor);
  EXPECT_EQ(DescriptorVendorId(*descriptor), 0x04B4);
}

TEST_F(EmulatedBoxTest, MemoryWritesAndReadsBecomeOneControlTransferEach) {
  // Filling memory directly leaves no entry in the log, so exactly the write and the read below
  // are counted.
  box.core->Poke(0x01F0, PatternBytes(32));
  ASSERT_TRUE(usbBox->WriteByte(CpuResetRegister, 1));
  std::array<std::uint8_t, 32> received{};
  ASSERT_TRUE(usbBox->ReadMemory(0x01F0, received));

  const std::vector<EzUsbCoreModel::Request> seen = box.core->Requests();
  // Guards the loop below, which uses the length of seen to index the two entries of expected.
  ASSERT_EQ(seen.size(), 2u);
  struct Expected {
    std::uint8_t requestType;
    std::uint16_t value;
    std::uint16_t length;
    std::vector<std::uint8_t> written;
  };
  // The top bit of the request type is the direction: 0x40 writes, 0xC0 reads. The read carries no
  // bytes to the box, so its written is empty.
  const Expected expected[] = {{0x40, CpuResetRegister, 1, {1}}, {0xC0, 0x01F0, 32, {}}};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].setup.requestType, expected[i].requestType);
    EXPECT_EQ(seen[i].setup.request, 0xA0);
    EXPECT_EQ(seen[i].setup.value, expected[i].value);
    EXPECT_EQ(seen[i].setup.index, 0);
    EXPECT_EQ(seen[i].setup.length, expected[i].length);
    EXPECT_EQ(seen[i].written, expected[i].written);
  }
  EXPECT_EQ(std::vector<std::uint8_t>(received.begin(), received.end()), PatternBytes(32));
}

// Checks both the result in memory and the way there: 5000 bytes go as four chunks of 1023 and one
// of 908, each addressed right after the one before, with no gap or overlap.
TEST_F(EmulatedBoxTest, DownloadGoesInCheckedChunksFromItsAddress) {
  const std::vector<std::uint8_t> image = PatternBytes(5000);
  ASSERT_TRUE(usbBox->Download(0x1000, image));
  EXPECT_EQ(box.core->Peek(0x1000, image.size()), image);
  std::vector<std::pair<std::uint16_t, std::uint16_t>> chunks;
  for (const EzUsbCoreModel::Request& seen : box.core->Requests())
    chunks.emplace_back(seen.setup.value, seen.setup.length);
  const std::vector<std::pair<std::uint16_t, std::uint16_t>> expected = {{0x1000, 1023},
                                                                         {0x1000 + 1023, 1023},
                                                                         {0x1000 + 2046, 1023},
                                                                         {0x1000 + 3069, 1023},
                                                                         {0x1000 + 4092, 908}};
  EXPECT_EQ(chunks, expected);

  // A chunk that fails ends the download there.
  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Stall, 2);
  const BoxStatus stalled = usbBox->Download(0x1000, image);
  ASSERT_FALSE(stalled);
  EXPECT_EQ(stalled.Failure(), BoxFailure::NotAnswered);
  // 5 requests from the first download, two chunks answered and one stalled make 8. A retry or a
  // further chunk would raise the count.
  EXPECT_EQ(box.core->Requests().size(), expected.size() + 3);
  EXPECT_EQ(LastError(), LIBUSB_ERROR_PIPE);
}

// The error changes only with a transfer: a stall sets it, reading the descriptor leaves it, and
// the next good read clears it to 0.
TEST_F(EmulatedBoxTest, LastErrorIsTheOutcomeOfTheLastTransfer) {
  std::array<std::uint8_t, 32> received{};
  EXPECT_EQ(LastError(), 0);

  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Stall);
  // The core's memory is zero here, so 0x55 tells an untouched buffer from one that was read into.
  received.fill(0x55);
  const std::array<std::uint8_t, 32> before = received;
  EXPECT_FALSE(usbBox->ReadMemory(0x01F0, received));
  EXPECT_EQ(received, before) << "a failed read leaves the bytes alone";
  EXPECT_EQ(LastError(), LIBUSB_ERROR_PIPE);
  // The descriptor comes from enumeration: no transfer, no change.
  ASSERT_TRUE(usbBox->Descriptor());
  EXPECT_EQ(LastError(), LIBUSB_ERROR_PIPE);

  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Answer);
  // The same read that failed before now works without reopening or resetting anything in between.
  EXPECT_TRUE(usbBox->ReadMemory(0x01F0, received));
  EXPECT_EQ(LastError(), 0);
}

// A read that ends early is no answer: the bytes that came are not taken for the whole.
TEST_F(EmulatedBoxTest, ShortAnswerIsAFailure) {
  box.core->Poke(0x01F0, PatternBytes(32));
  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Short);
  std::array<std::uint8_t, 32> received;
  received.fill(0x55);
  // The core reports 16 of the 32 bytes as moved, with a status of success. The count alone has to
  // turn this into a failure.
  const BoxStatus read = usbBox->ReadMemory(0x01F0, received);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.Failure(), BoxFailure::ShortAnswer);
  // Even the 16 bytes that did arrive must not reach the caller, so the whole buffer keeps its
  // fill.
  for (const std::uint8_t byte : received) EXPECT_EQ(byte, 0x55);
  // A short answer is not asked for again.
  EXPECT_EQ(box.core->Requests().size(), 1u);
}

// With a driver bound beforehand the first write still succeeds, leaves no driver bound and
// reaches the reset register once.
TEST_F(EmulatedBoxTest, KernelDriverBoundToTheBoxIsDetached) {
  box.node->BindKernelDriver("usbtest");
  EXPECT_TRUE(usbBox->WriteByte(CpuResetRegister, 1));
  EXPECT_EQ(box.node->KernelDriver(), "");
  EXPECT_EQ(box.core->ResetWrites(), std::vector<std::uint8_t>{1});
}
