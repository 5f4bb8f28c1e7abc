#pragma once
// A box with an AN21xx core plugged into the emulated bus, the libusb box over it (its hints captured)
// and a link to it as at program start.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "BoxLink.h"
#include "TestBus.h"
#include "UsbBox.h"

inline constexpr UsbId An21xxId{0x0547, 0x2131};

class EmulatedBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box = TestBus().Plug(An21xxId);
    UseUsbBox(std::make_shared<UsbBox>(DefaultBoxIds(), hints));
  }

  void TearDown() override {
    link.reset();
    usbBox.reset();
    TestBus().Unplug();
  }

  // A fresh link over b, as at program start.
  void UseUsbBox(std::shared_ptr<UsbBox> b) {
    usbBox = std::move(b);
    link = std::make_unique<BoxLink>(usbBox);
  }

  // The last error as the status line shows it; 1 (no libusb error) when it cannot be had.
  std::int32_t LastError() { return link->LastError().ValueOr(1); }

  std::ostringstream hints;
  EmulatedUsbBus::Box box;
  std::shared_ptr<UsbBox> usbBox;
  std::unique_ptr<BoxLink> link;
};

// A byte pattern that shows order and offset: byte i is (7 * i + 3) mod 256.
inline std::vector<std::uint8_t> PatternBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(7 * i + 3);
  return bytes;
}
