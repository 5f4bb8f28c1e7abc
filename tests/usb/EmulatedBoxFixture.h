#pragma once
// A box with an AN21xx core plugged into the emulated bus, the libusb driver as the device link's
// driver (its hints captured), and the device link's module state as at program start.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "EzUsbDriverSelection.h"
#include "LibUsbDriver.h"
#include "TestBus.h"
#include "usbhard.h"

inline constexpr UsbId An21xxId{0x0547, 0x2131};

class EmulatedBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box = TestBus().Plug(An21xxId);
    driver = std::make_shared<LibUsbDriver>(DefaultBoxIds(), hints);
    ResetDeviceLink();
    SetEzUsbDriver(driver);
  }

  void TearDown() override {
    ResetDeviceLink();
    driver.reset();
    TestBus().Unplug();
  }

  // One request through the port as the device link makes it: open, request, close.
  bool Request(std::uint32_t code, const void* in, std::uint32_t inLength, void* out, std::uint32_t outLength,
               std::uint32_t* returned = nullptr) {
    const EzUsbHandle handle = driver->Open(EzUsbDevicePath);
    if (handle == InvalidEzUsbHandle) return false;
    std::uint32_t count = 0;
    const bool done = driver->Control(handle, code, in, inLength, out, outLength, &count);
    driver->Close(handle);
    if (returned) *returned = count;
    return done;
  }

  std::int32_t PortLastError() {
    std::int32_t error = 0;
    Request(IoctlGetLastError, nullptr, 0, &error, sizeof error);
    return error;
  }

  std::ostringstream hints;
  EmulatedUsbBus::Box box;
  std::shared_ptr<LibUsbDriver> driver;
};

// A byte pattern that shows order and offset: byte i is (7 * i + 3) mod 256.
inline std::vector<std::uint8_t> PatternBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(7 * i + 3);
  return bytes;
}
