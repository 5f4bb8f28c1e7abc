#pragma once
// A simulated box on a hand-driven clock as the selected driver, the device link's state otherwise as
// at program start, its messages captured, and its firmware file in a fresh directory.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EzUsbDriverSelection.h"
#include "SimulatedBox.h"
#include "usbhard.h"

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DeviceLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "morlu812-device-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    ResetDeviceLink();
    SetFirmwareFilePath(directory / FirmwareFileName);
    SetDeviceMessageSink([this](const std::string& message) { messages.push_back(message); });
    box = std::make_shared<SimulatedBox>([this] { return now; });
    SetEzUsbDriver(box);
  }

  void TearDown() override {
    ResetDeviceLink();
    std::filesystem::remove_all(directory);
  }

  void WriteFirmwareFile(const std::vector<std::uint8_t>& bytes) const {
    WriteBytes(directory / FirmwareFileName, bytes);
  }

  // The requests of one kind the box has seen since its log was last cleared.
  std::vector<SimulatedBox::Request> RequestsWithCode(std::uint32_t code) const {
    std::vector<SimulatedBox::Request> found;
    for (const SimulatedBox::Request& request : box->RequestLog()) {
      if (request.code == code) found.push_back(request);
    }
    return found;
  }

  std::chrono::nanoseconds now{};
  std::shared_ptr<SimulatedBox> box;
  std::vector<std::string> messages;
  std::filesystem::path directory;
};

// A byte pattern that shows order and offset: byte i is (7 * i + 3) mod 256.
inline std::vector<std::uint8_t> PatternBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(7 * i + 3);
  return bytes;
}
