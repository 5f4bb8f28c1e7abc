#pragma once
// The device link: every conversation with the acquisition box. Each operation opens the selected
// driver (EzUsbDriverSelection.h), issues one request and closes it again. No operation reports a
// failed request: receive areas are cleared first, so a failed request reads as zeros.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DeviceLinkState.h"
#include "EzUsbProtocol.h"
#include "FirmwareSearch.h"
#include "Readings.h"

// The module state under its own names: the fields of DeviceLink(), which ResetDeviceLink() clears.
inline std::array<std::uint8_t, FirmwareImageSize>& FirmwareImage = DeviceLink().FirmwareImage;
inline std::int32_t& FirmwareLength = DeviceLink().FirmwareLength;
inline bool& DevicePresent = DeviceLink().DevicePresent;

// Back to the state at program start: no image, no box seen, no driver, no sink, the firmware file
// in the current directory.
void ResetDeviceLink();

void WriteDeviceByte(std::uint16_t address, std::uint8_t value);
// Buffer receives what the driver returns and is not touched otherwise.
void ReadDeviceMemory(std::uint16_t address, std::uint16_t length, void* buffer);
void DownloadImage(const std::uint8_t* image, std::uint16_t length);
// 1 holds the 8051 in reset, 0 lets it run.
void SetCpuReset(std::uint8_t hold);

// Reads the firmware file into FirmwareImage and FirmwareLength. A file that cannot be opened or is too
// large leaves both as they were; a read error leaves the image empty. Each of these is told to the
// message sink; nothing is thrown.
void LoadFirmwareFile();
// The same without telling anyone: what was found, for callers that speak for themselves (the
// commands without a window, in their own language).
FirmwareLoad LoadFirmwareFileQuietly();
// The 8051 held in reset while the whole image goes to address 0, then released.
void DownloadFirmware();

void ReadDeviceDescriptor(TDeviceDescriptor& descriptor);
// The presence test: true while the box is there; a box that newly arrived gets the firmware, also
// one that went and came back since the last test (when the driver can tell, see
// EzUsbDriver::Arrivals).
bool CheckDevice();
// How many arrivals the presence test has sent the firmware to; a caller that compares it before and
// after a test learns of a box that came back although the test saw it present both times.
std::uint64_t BoxArrivals();
// The driver's last error; 0 when it reports none or cannot be asked.
std::int32_t GetLastDeviceError();
void ReadChannels(TChannelValues& values);

// Where the firmware file's messages go (the window shows them in a modal dialog, the detail behind
// its details button). Without a sink they go to standard error; a detail (the places searched for a
// missing file) goes there in any case.
void SetDeviceMessageSink(DeviceMessageSink sink);
// For a sink that shows the message alone.
void SetDeviceMessageSink(std::function<void(const std::string& message)> sink);
void SetDeviceMessageSink(std::nullptr_t);

// Where the firmware file is looked for, first place first (FirmwareSearch.h says how); only
// FirmwareFileName in the current directory unless set otherwise. An empty list restores that.
void SetFirmwareFilePlaces(std::vector<std::filesystem::path> places);
// Exactly this file and no other.
void SetFirmwareFilePath(std::filesystem::path path);
const std::vector<std::filesystem::path>& FirmwareFilePlaces();
