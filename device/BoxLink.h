#pragma once
// The program's link to its box: the firmware image and where its file is looked for, the presence
// test that gives an arrived box its firmware, and the readings. main() makes one and hands it to the
// window or to the commands without a window; nothing else reaches the box.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BoxResult.h"
#include "EzUsbProtocol.h"
#include "FirmwareSearch.h"
#include "Readings.h"

class BoxLink {
 public:
  // Where the firmware file's messages go, with a detail for those who ask (the window shows it
  // behind its details button). Without a sink they go to standard error.
  using MessageSink = std::function<void(const std::string& message, const std::string& detail)>;

  BoxLink();
  BoxLink(const BoxLink&) = delete;
  BoxLink& operator=(const BoxLink&) = delete;

  // Where the firmware file is looked for, first place first; an empty list means the file name in
  // the current directory.
  void SetFirmwarePlaces(std::vector<std::filesystem::path> places);
  void SetMessageSink(MessageSink sink);

  // Reads the firmware file into the image; what went wrong goes to the message sink.
  void LoadFirmwareFile();
  // The same, telling nobody: for callers that speak for themselves.
  FirmwareLoad LoadFirmwareFileQuietly();
  // The 8051 held in reset while the whole image goes to address 0, then released.
  void DownloadFirmware();

  BoxResult<TDeviceDescriptor> ReadDescriptor();
  // The presence test: true while the box is there; a box that newly arrived, or went and came back
  // since the last test, gets the firmware.
  bool CheckPresence();
  bool Present() const;
  // How many arrivals the presence test has sent the firmware to.
  std::uint64_t Arrivals() const;
  // The box's last error; 0 when none.
  BoxResult<std::int32_t> LastError();
  BoxResult<TChannelValues> ReadChannels();
};
