#pragma once
// The program's link to its box: the firmware image and where its file is looked for, the presence
// test that gives an arrived box its firmware, and the readings. main() makes one over the box and
// hands it to the window or to the commands without a window; nothing else reaches the box.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Box.h"
#include "BoxResult.h"
#include "EzUsbProtocol.h"
#include "FirmwareSearch.h"
#include "Readings.h"

inline constexpr std::size_t FirmwareImageSize = 32768;
inline constexpr char FirmwareFileName[] = "Max186_a.bin";

class BoxLink {
 public:
  // Where the firmware file's messages go, with a detail for those who ask (the window shows it
  // behind its details button). Without a sink they go to standard error.
  using MessageSink = std::function<void(const std::string& message, const std::string& detail)>;

  // Without a box nothing can be reached: every request fails as with no box on the bus.
  explicit BoxLink(std::shared_ptr<Box> box);
  BoxLink(const BoxLink&) = delete;
  BoxLink& operator=(const BoxLink&) = delete;

  // Where the firmware file is looked for, first place first; an empty list means the file name in
  // the current directory.
  void SetFirmwarePlaces(std::vector<std::filesystem::path> places);
  const std::vector<std::filesystem::path>& FirmwarePlaces() const { return places_; }
  void SetMessageSink(MessageSink sink);

  // Reads the firmware file into the image; what went wrong goes to the message sink. A file that
  // cannot be opened or is too large leaves the image as it was; a read error leaves it empty.
  void LoadFirmwareFile();
  // The same, telling nobody: for callers that speak for themselves.
  FirmwareLoad LoadFirmwareFileQuietly();
  // The image every download sends: the firmware file's bytes, empty until one was loaded.
  std::span<const std::uint8_t> FirmwareImage() const { return std::span(image_).first(imageLength_); }
  // The 8051 held in reset while the whole image goes to address 0, then released. A failed step
  // does not stop the others: the box is released from reset in any case.
  void DownloadFirmware();

  BoxResult<TDeviceDescriptor> ReadDescriptor();
  // The presence test: true while the box is there; a box that newly arrived, or went and came back
  // since the last test, gets the firmware.
  bool CheckPresence();
  bool Present() const { return present_; }
  // How many arrivals the presence test has sent the firmware to.
  std::uint64_t Arrivals() const { return arrivals_; }
  // The box's last error; 0 when none.
  BoxResult<std::int32_t> LastError();
  // The eight readings from one read of the channel block; a block answered only in part is no reading.
  BoxResult<TChannelValues> ReadChannels();

 private:
  void ShowMessage(const std::string& message, const std::string& detail) const;

  std::shared_ptr<Box> box_;
  std::array<std::uint8_t, FirmwareImageSize> image_{};
  std::size_t imageLength_ = 0;
  std::vector<std::filesystem::path> places_{FirmwareFileName};
  MessageSink sink_;
  bool present_ = false;  // set by the presence test that sees the box, cleared by the one that misses it
  std::uint64_t boxArrivals_ = 0;  // the box's arrival count at the last presence test
  std::uint64_t arrivals_ = 0;
};
