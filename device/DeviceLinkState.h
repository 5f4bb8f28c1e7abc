#pragma once
// The device link's state in one place: the firmware image and its length, the presence latch, the
// chosen driver, where its messages go and where the firmware file is looked for. One instance
// lives for the life of the program; Reset brings it back to how the program starts, which is what
// every test begins with.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EzUsbDriver.h"

inline constexpr std::size_t FirmwareImageSize = 32768;
inline constexpr char FirmwareFileName[] = "Max186_a.bin";

// Where the firmware file's messages go, with a detail for those who ask (the window shows it
// behind its details button).
using DeviceMessageSink = std::function<void(const std::string& message, const std::string& detail)>;

struct DeviceLinkState {
  std::array<std::uint8_t, FirmwareImageSize> FirmwareImage{};  // the firmware file's bytes from index 0
  std::int32_t FirmwareLength = 0;                              // bytes held in FirmwareImage
  bool DevicePresent =
      false;  // set by the presence test that sees the box, cleared by the one that misses it
  std::uint64_t DriverArrivals = 0;     // the driver's arrival count at the last presence test
  std::uint64_t Arrivals = 0;           // the presence tests that sent the firmware to an arrived box
  std::shared_ptr<EzUsbDriver> Driver;  // none: every open fails
  DeviceMessageSink MessageSink;        // none: standard error
  std::vector<std::filesystem::path> FirmwarePlaces{FirmwareFileName};

  void Reset() { *this = DeviceLinkState{}; }
};

// The program's one device link state.
DeviceLinkState& DeviceLink();
