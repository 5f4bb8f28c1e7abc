// The libusb driver's translation of the four requests into USB control transfers, seen by the box's
// core on the emulated bus.
#include <libusb.h>
#include <stdlib.h>

#include <array>

#include "EmulatedBoxFixture.h"

// Any path but EzUsbDevicePath gives the invalid handle, and a closed handle is refused even for
// IoctlGetLastError, which needs no transfer.
TEST_F(EmulatedBoxTest, PortOpensOnlyTheBoxPath) {
  EXPECT_EQ(driver->Open("\\\\.\\ezusb-1"), InvalidEzUsbHandle);
  const EzUsbHandle handle = driver->Open(EzUsbDevicePath);
  ASSERT_NE(handle, InvalidEzUsbHandle);
  driver->Close(handle);
  std::int32_t error = 0;
  std::uint32_t returned = 0;
  EXPECT_FALSE(driver->Control(handle, IoctlGetLastError, nullptr, 0, &error, sizeof error, &returned));
}

// Compares all 18 bytes with those the bus put into sysfs. The empty request log shows that the
// driver did not ask the box for them.
TEST_F(EmulatedBoxTest, DescriptorIsTheEnumeratedOneWithoutATransfer) {
  TDeviceDescriptor descriptor{};
  std::uint32_t returned = 0;
  ASSERT_TRUE(Request(IoctlGetDescriptor, nullptr, 0, descriptor.data(), descriptor.size(), &returned));
  EXPECT_EQ(returned, DeviceDescriptorLength);
  const std::vector<std::uint8_t> sent = EmulatedUsbBus::DeviceDescriptor(An21xxId);
  EXPECT_EQ(std::vector<std::uint8_t>(descriptor.begin(), descriptor.end()), sent);
  EXPECT_TRUE(box.core->Requests().empty());
}

TEST_F(EmulatedBoxTest, OtherIdsOnlyThroughTheEnvironment) {
  const UsbId fx2{0x04B4, 0x8613};  // keeps its reset register elsewhere
  // The port holds one box, so this also unplugs the one that was there, and the driver is left
  // with an id it does not look for by default.
  box = TestBus().Plug(fx2);
  TDeviceDescriptor descriptor{};
  EXPECT_FALSE(Request(IoctlGetDescriptor, nullptr, 0, descriptor.data(), descriptor.size()));

  ASSERT_EQ(setenv(UsbIdEnvironmentVariable, "04b4:8613", 1), 0);
  // The variable is set only while the driver is constructed. The request below succeeds after it
  // is gone, so the id is taken at construction, and later tests do not inherit it.
  driver = std::make_shared<LibUsbDriver>();
  unsetenv(UsbIdEnvironmentVariable);
  ASSERT_TRUE(Request(IoctlGetDescriptor, nullptr, 0, descriptor.data(), descriptor.size()));
  EXPECT_EQ(DescriptorVendorId(descriptor), 0x04B4);
}

TEST_F(EmulatedBoxTest, VendorRequestsBecomeOneControlTransferEach) {
  // Poke bypasses the request log, so the two driver calls below are the only entries in it.
  box.core->Poke(0x01F0, PatternBytes(32));
  const TVendorRequest write = MemoryRequest(CpuResetRegister, 1, DirectionHostToBox, 1);
  ASSERT_TRUE(Request(IoctlVendorRequest, &write, sizeof write, nullptr, 0));
  const TVendorRequest read = MemoryRequest(0x01F0, 32, DirectionBoxToHost);
  std::array<std::uint8_t, 32> received{};
  std::uint32_t returned = 0;
  ASSERT_TRUE(Request(IoctlVendorRequest, &read, sizeof read, received.data(), received.size(), &returned));

  const std::vector<EzUsbCoreModel::Request> seen = box.core->Requests();
  // Has to stop the test on a mismatch: the loop runs to seen.size() and would index past the two
  // entries of expected.
  ASSERT_EQ(seen.size(), 2u);
  struct Expected {
    std::uint8_t requestType;
    std::uint16_t value;
    std::uint16_t length;
    std::vector<std::uint8_t> written;
  };
  // 0x40 is a vendor request to the device; 0xC0 adds the direction bit 0x80 for a read. The core
  // logs data only for writes, so the read's last field is empty.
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
  EXPECT_EQ(returned, 32u);
  EXPECT_EQ(std::vector<std::uint8_t>(received.begin(), received.end()), PatternBytes(32));
}

TEST_F(EmulatedBoxTest, DownloadGoesInCheckedChunksFromTheRecordsAddress) {
  const std::vector<std::uint8_t> image = PatternBytes(5000);
  const TDownloadRecord record{0x1000};
  std::uint32_t returned = 0;
  // The record with the start address is the input buffer, while the image to send travels in the
  // output buffer. That parameter is not const, hence the cast.
  ASSERT_TRUE(Request(IoctlDownload, &record, sizeof record, const_cast<std::uint8_t*>(image.data()),
                      image.size(), &returned));
  EXPECT_EQ(returned, image.size());
  EXPECT_EQ(box.core->Peek(0x1000, image.size()), image);
  std::vector<std::pair<std::uint16_t, std::uint16_t>> chunks;
  for (const EzUsbCoreModel::Request& seen : box.core->Requests())
    chunks.emplace_back(seen.setup.value, seen.setup.length);
  // Each chunk starts where the one before ended: 4 * 1023 = 4092 bytes leave 908 of the 5000 for
  // the last.
  const std::vector<std::pair<std::uint16_t, std::uint16_t>> expected = {{0x1000, 1023},
                                                                         {0x1000 + 1023, 1023},
                                                                         {0x1000 + 2046, 1023},
                                                                         {0x1000 + 3069, 1023},
                                                                         {0x1000 + 4092, 908}};
  EXPECT_EQ(chunks, expected);

  // A chunk that fails ends the download there.
  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Stall, 2);
  EXPECT_FALSE(
      Request(IoctlDownload, &record, sizeof record, const_cast<std::uint8_t*>(image.data()), image.size()));
  // The stall is counted from the 5 requests already logged: two more chunks pass and the third
  // fails. A total of 8 shows that the failed chunk was neither repeated nor followed by the
  // remaining two.
  EXPECT_EQ(box.core->Requests().size(), expected.size() + 3);
  EXPECT_EQ(PortLastError(), LIBUSB_ERROR_PIPE);
}

// Walks the stored error through its changes: 0 before any transfer, the pipe error after a stall,
// the same after a call without a transfer, and 0 again after a success.
TEST_F(EmulatedBoxTest, LastErrorIsTheOutcomeOfTheLastTransfer) {
  const TVendorRequest read = MemoryRequest(0x01F0, 32, DirectionBoxToHost);
  std::array<std::uint8_t, 32> received{};
  TDeviceDescriptor descriptor{};
  EXPECT_EQ(PortLastError(), 0);

  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Stall);
  // A fill that differs from the core's zeroed memory, so that a buffer written to despite the
  // failure would show.
  received.fill(0x55);
  const std::array<std::uint8_t, 32> before = received;
  EXPECT_FALSE(Request(IoctlVendorRequest, &read, sizeof read, received.data(), received.size()));
  EXPECT_EQ(received, before) << "a failed read leaves the buffer alone";
  EXPECT_EQ(PortLastError(), LIBUSB_ERROR_PIPE);
  // The descriptor comes from enumeration: no transfer, no change.
  ASSERT_TRUE(Request(IoctlGetDescriptor, nullptr, 0, descriptor.data(), descriptor.size()));
  EXPECT_EQ(PortLastError(), LIBUSB_ERROR_PIPE);

  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Answer);
  EXPECT_TRUE(Request(IoctlVendorRequest, &read, sizeof read, received.data(), received.size()));
  EXPECT_EQ(PortLastError(), 0);
}

// The write must get through although another driver holds the box. Afterwards no driver is bound,
// and the single value 1 in the reset register shows that the write was carried out once.
TEST_F(EmulatedBoxTest, KernelDriverBoundToTheBoxIsDetached) {
  box.node->BindKernelDriver("usbtest");
  const TVendorRequest write = MemoryRequest(CpuResetRegister, 1, DirectionHostToBox, 1);
  EXPECT_TRUE(Request(IoctlVendorRequest, &write, sizeof write, nullptr, 0));
  EXPECT_EQ(box.node->KernelDriver(), "");
  EXPECT_EQ(box.core->ResetWrites(), std::vector<std::uint8_t>{1});
}
