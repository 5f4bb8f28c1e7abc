#pragma once
// A link over a simulated box on a hand-driven clock, as at program start, its messages captured, and
// its firmware file in a fresh directory.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BoxLink.h"
#include "SimulatedBox.h"
#include "SystemCalls.h"  // mkdtemp

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DeviceLinkTest : public ::testing::Test {
 protected:
  using Kind = SimulatedBox::RequestKind;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "morlu812-device-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    UseBox(std::make_shared<SimulatedBox>([this] { return now; }));
  }

  void TearDown() override { std::filesystem::remove_all(directory); }

  // A fresh link over b (null: a link without a box), as at program start.
  void UseBox(std::shared_ptr<SimulatedBox> b) {
    box = std::move(b);
    link = std::make_unique<BoxLink>(box);
    link->SetFirmwarePlaces({directory / FirmwareFileName});
    link->SetMessageSink(
        [this](const std::string& message, const std::string&) { messages.push_back(message); });
  }

  void WriteFirmwareFile(const std::vector<std::uint8_t>& bytes) const {
    WriteBytes(directory / FirmwareFileName, bytes);
  }

  // The requests of one kind the box has seen since its log was last cleared.
  std::vector<SimulatedBox::Request> RequestsOfKind(Kind kind) const {
    std::vector<SimulatedBox::Request> found;
    for (const SimulatedBox::Request& request : box->RequestLog()) {
      if (request.kind == kind) found.push_back(request);
    }
    return found;
  }

  // A reading that the box is expected to answer; eight -1 when it did not.
  TChannelValues Readings() const {
    const BoxResult<TChannelValues> read = link->ReadChannels();
    EXPECT_TRUE(read.Ok()) << "the reading failed";
    TChannelValues none;
    none.fill(-1);
    return read.ValueOr(none);
  }

  std::chrono::nanoseconds now{};
  std::shared_ptr<SimulatedBox> box;
  std::unique_ptr<BoxLink> link;
  std::vector<std::string> messages;
  std::filesystem::path directory;
};

// A byte pattern that shows order and offset: byte i is (7 * i + 3) mod 256.
inline std::vector<std::uint8_t> PatternBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(7 * i + 3);
  return bytes;
}
