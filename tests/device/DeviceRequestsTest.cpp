// What each operation sends: one open, one request and one close, with the records byte for byte; and
// how the operations read when a request cannot be carried out.
#include <gmock/gmock.h>

#include <functional>

#include "DeviceLinkFixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct OperationCase {
  const char* name;
  std::function<void()> operation;
  std::uint32_t code;
  Bytes record;
  std::uint32_t outLength;
  bool outPresent;
};

}  // namespace

TEST_F(DeviceLinkTest, EachOperationIsOneOpenRequestCloseWithItsRecordByteForByte) {
  box->Attach();
  const Bytes image = PatternBytes(5);
  std::uint8_t buffer[3];
  TDeviceDescriptor descriptor;
  TChannelValues values;
  const OperationCase cases[] = {
      {"WriteDeviceByte", [] { WriteDeviceByte(0x1234, 0x5A); }, 0x00222014,
       Bytes{0xA0, 0x00, 0x34, 0x12, 0x00, 0x00, 0x01, 0x00, 0x00, 0x5A}, 0, false},
      {"ReadDeviceMemory", [&] { ReadDeviceMemory(0xABCD, 3, buffer); }, 0x00222014,
       Bytes{0xA0, 0x00, 0xCD, 0xAB, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00}, 3, true},
      {"SetCpuReset", [] { SetCpuReset(1); }, 0x00222014,
       Bytes{0xA0, 0x00, 0x92, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01}, 0, false},
      {"DownloadImage", [&] { DownloadImage(image.data(), 5); }, 0x0022206D, Bytes{0x00, 0x00}, 5, true},
      {"ReadDeviceDescriptor", [&] { ReadDeviceDescriptor(descriptor); }, 0x00222004, Bytes{}, 18, true},
      {"GetLastDeviceError", [] { GetLastDeviceError(); }, 0x0022205C, Bytes{}, 4, true},
      {"ReadChannels", [&] { ReadChannels(values); }, 0x00222014,
       Bytes{0xA0, 0x00, 0xF0, 0x01, 0x00, 0x00, 0x20, 0x00, 0x01, 0x00}, 32, true},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    box->ClearRequestLog();
    const int opens = box->Opens();
    const int closes = box->Closes();
    c.operation();
    EXPECT_EQ(box->Opens(), opens + 1);
    EXPECT_EQ(box->Closes(), closes + 1);
    ASSERT_EQ(box->RequestLog().size(), 1u);
    const SimulatedBox::Request& seen = box->RequestLog().front();
    EXPECT_EQ(seen.code, c.code);
    EXPECT_EQ(seen.record, c.record);
    EXPECT_EQ(seen.outLength, c.outLength);
    EXPECT_EQ(seen.outPresent, c.outPresent);
    EXPECT_TRUE(seen.answered);
  }
}

TEST_F(DeviceLinkTest, DownloadHoldsTheCpuInResetWhileTheWholeImageGoesToAddressZero) {
  const Bytes image = PatternBytes(1000);
  WriteFirmwareFile(image);
  LoadFirmwareFile();
  box->Attach();
  now = std::chrono::seconds(3);

  DownloadFirmware();

  ASSERT_EQ(box->RequestLog().size(), 3u);
  const SimulatedBox::Request& hold = box->RequestLog()[0];
  const SimulatedBox::Request& download = box->RequestLog()[1];
  const SimulatedBox::Request& release = box->RequestLog()[2];
  EXPECT_EQ(hold.code, IoctlVendorRequest);
  EXPECT_THAT(hold.record, ElementsAre(0xA0, 0x00, 0x92, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01));
  EXPECT_EQ(download.code, IoctlDownload);
  EXPECT_THAT(download.record, ElementsAre(0x00, 0x00));
  EXPECT_EQ(download.outLength, 1000u);
  EXPECT_EQ(release.code, IoctlVendorRequest);
  EXPECT_THAT(release.record, ElementsAre(0xA0, 0x00, 0x92, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00));
  EXPECT_THAT(Bytes(box->Memory().begin(), box->Memory().begin() + 1000), ElementsAreArray(image));
  EXPECT_EQ(box->Memory()[1000], 0);
  EXPECT_TRUE(box->CpuRunning());
}

namespace {

struct UnreachableCase {
  const char* name;
  std::function<void(SimulatedBox&)> arrange;
};

}  // namespace

// With no driver, no box, a driver that cannot be opened or a box that refuses every request, the
// operations read as zeros, whatever their receive areas held before, and nothing is shown.
TEST_F(DeviceLinkTest, UnreachableBoxReadsAsZeros) {
  const UnreachableCase cases[] = {
      {"no driver",
       [](SimulatedBox& b) {
         b.Attach();
         SetEzUsbDriver(nullptr);
       }},
      {"no box", [](SimulatedBox&) {}},
      {"open fails",
       [](SimulatedBox& b) {
         b.Attach();
         b.SetOpenFails(true);
       }},
      {"every request refused",
       [](SimulatedBox& b) {
         b.Attach();
         b.SetLastError(-5);
         for (std::uint32_t code :
              {IoctlGetDescriptor, IoctlVendorRequest, IoctlDownload, IoctlGetLastError}) {
           b.SetRequestFails(code, true);
         }
       }},
  };
  for (const UnreachableCase& c : cases) {
    SCOPED_TRACE(c.name);
    box = std::make_shared<SimulatedBox>([this] { return now; });
    SetEzUsbDriver(box);
    DevicePresent = false;
    c.arrange(*box);

    TDeviceDescriptor descriptor;
    descriptor.fill(0xEE);
    ReadDeviceDescriptor(descriptor);
    EXPECT_EQ(descriptor, TDeviceDescriptor{});
    EXPECT_FALSE(CheckDevice());
    EXPECT_EQ(GetLastDeviceError(), 0);
    TChannelValues values;
    values.fill(7);
    ReadChannels(values);
    EXPECT_EQ(values, TChannelValues{});
    EXPECT_EQ(box->Opens(), box->Closes());
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(DeviceLinkTest, LastErrorIsTheDriversValue) {
  box->Attach();
  EXPECT_EQ(GetLastDeviceError(), 0);
  box->SetLastError(-7);
  EXPECT_EQ(GetLastDeviceError(), -7);

  // A request the box refuses leaves its error behind, and the presence test misses the box.
  box->SetLastError(0);
  box->SetRequestFails(IoctlGetDescriptor, true);
  EXPECT_FALSE(CheckDevice());
  EXPECT_EQ(GetLastDeviceError(), SimulatedBox::TransferError);
}

// After a session that loaded firmware, saw the box and set its driver, sink and places, the reset
// leaves nothing of it behind.
TEST_F(DeviceLinkTest, ResetBringsBackTheStateAtProgramStart) {
  WriteFirmwareFile(PatternBytes(9));
  box->Attach();
  LoadFirmwareFile();
  ASSERT_TRUE(CheckDevice());
  ASSERT_EQ(FirmwareLength, 9);

  ResetDeviceLink();
  EXPECT_EQ(FirmwareLength, 0);
  EXPECT_EQ(FirmwareImage[0], 0);
  EXPECT_FALSE(DevicePresent);
  EXPECT_EQ(FirmwareFilePlaces(), std::vector<std::filesystem::path>{FirmwareFileName});
  const int opens = box->Opens();
  EXPECT_FALSE(CheckDevice()) << "no driver is selected";
  EXPECT_EQ(box->Opens(), opens);
}
