// The simulated box answers what the real driver answers and no more: requests it cannot carry out
// fail and leave the caller's buffer alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "SimulatedBox.h"

namespace {

struct Refusal {
  const char* name;
  std::uint32_t code;
  std::vector<std::uint8_t> record;
  std::uint32_t outLength;
};

TVendorRequest Memory(std::uint8_t request, std::uint16_t address, std::uint16_t length,
                      std::uint8_t direction) {
  TVendorRequest record{};
  record.Request = request;
  record.Value = address;
  record.Length = length;
  record.Direction = direction;
  return record;
}

std::vector<std::uint8_t> Bytes(const TVendorRequest& record) {
  std::vector<std::uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

}  // namespace

TEST(SimulatedBoxTest, RefusesWhatTheDriverRefuses) {
  const Refusal refusals[] = {
      {"unknown code", MakeControlCode(0x22, 0x802, 0, 0), {}, 64},
      {"descriptor into a short buffer", IoctlGetDescriptor, {}, 17},
      {"last error into a short buffer", IoctlGetLastError, {}, 3},
      {"vendor request without its whole record", IoctlVendorRequest, std::vector<std::uint8_t>(9, 0), 64},
      {"request other than the core's memory access", IoctlVendorRequest, Bytes(Memory(0xA3, 0, 4, 1)), 64},
      {"read into a short buffer", IoctlVendorRequest, Bytes(Memory(0xA0, 0, 65, 1)), 64},
      {"read past the end of memory", IoctlVendorRequest, Bytes(Memory(0xA0, 0xFFF0, 32, 1)), 64},
      {"write of more than the record's byte", IoctlVendorRequest, Bytes(Memory(0xA0, 0, 2, 0)), 0},
      {"download without its record", IoctlDownload, {0x00}, 4},
      {"download past the end of memory", IoctlDownload, {0xFE, 0xFF}, 4},
  };
  SimulatedBox box;
  box.Attach();
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    std::vector<std::uint8_t> out(64, 0xEE);
    std::uint32_t returned = 99;
    const EzUsbHandle handle = box.Open(EzUsbDevicePath);
    ASSERT_NE(handle, InvalidEzUsbHandle);
    EXPECT_FALSE(box.Control(handle, r.code, r.record.data(), static_cast<std::uint32_t>(r.record.size()),
                             r.outLength ? out.data() : nullptr, r.outLength, &returned));
    box.Close(handle);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(out, std::vector<std::uint8_t>(64, 0xEE));
  }
}

TEST(SimulatedBoxTest, OpensOnlyTheEzUsbPathOfAnAttachedBoxAndForgetsHandlesOnRemoval) {
  SimulatedBox box;
  EXPECT_EQ(box.Open(EzUsbDevicePath), InvalidEzUsbHandle);
  box.Attach();
  EXPECT_EQ(box.Open("\\\\.\\ezusb-1"), InvalidEzUsbHandle);

  const EzUsbHandle handle = box.Open(EzUsbDevicePath);
  ASSERT_NE(handle, InvalidEzUsbHandle);
  box.Detach();
  box.Attach();
  TDeviceDescriptor descriptor{};
  std::uint32_t returned = 0;
  EXPECT_FALSE(box.Control(handle, IoctlGetDescriptor, nullptr, 0, descriptor.data(), 18, &returned));
  box.Close(handle);

  const EzUsbHandle fresh = box.Open(EzUsbDevicePath);
  EXPECT_TRUE(box.Control(fresh, IoctlGetDescriptor, nullptr, 0, descriptor.data(), 18, &returned));
  box.Close(fresh);
  EXPECT_EQ(returned, 18u);
  EXPECT_EQ(descriptor[0], 18);
  EXPECT_EQ(descriptor[1], 1);
  EXPECT_EQ(DescriptorVendorId(descriptor), 0x0547);
  EXPECT_EQ(descriptor[10] | descriptor[11] << 8, 0x2131);
}

TEST(SimulatedBoxTest, PluggingInPowersUpWithClearedMemoryAndTheCpuHeld) {
  SimulatedBox box;
  box.Attach();
  const std::uint8_t write[] = {0xA0, 0, 0x00, 0x02, 0, 0, 1, 0, 0, 0x42};
  const std::uint8_t release[] = {0xA0, 0, 0x92, 0x7F, 0, 0, 1, 0, 0, 0x00};
  for (const auto* record : {write, release}) {
    const EzUsbHandle handle = box.Open(EzUsbDevicePath);
    std::uint32_t returned = 0;
    EXPECT_TRUE(box.Control(handle, IoctlVendorRequest, record, 10, nullptr, 0, &returned));
    box.Close(handle);
  }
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
  const EzUsbHandle handle = box.Open(EzUsbDevicePath);
  for (std::uint32_t i = 0; i <= SimulatedBox::RequestLogCapacity; ++i) {
    std::int32_t error = 0;
    box.Control(handle, IoctlGetLastError, nullptr, 0, &error, i == 0 ? 0 : 4, nullptr);
  }
  box.Close(handle);
  ASSERT_EQ(box.RequestLog().size(), SimulatedBox::RequestLogCapacity);
  EXPECT_EQ(box.RequestLog().front().outLength, 4u);
}
