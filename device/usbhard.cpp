#include "usbhard.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "EzUsbDriverSelection.h"
#include "FirmwareSearch.h"

namespace {

DeviceMessageSink& MessageSink() {
  return DeviceLink().MessageSink;
}

std::vector<std::filesystem::path>& FirmwarePlaces() {
  return DeviceLink().FirmwarePlaces;
}

// Standard error first: a sink may show a modal dialog, and whoever watches standard error should
// not have to wait for it to be closed.
void ShowMessage(const std::string& message, const std::string& detail) {
  const DeviceMessageSink& sink = MessageSink();
  if (!sink || !detail.empty()) std::cerr << message << (detail.empty() ? "" : "\n") << detail << std::endl;
  if (sink) sink(message, detail);
}

// One request standing alone: open the driver, one synchronous request, close. When the open fails
// nothing reaches the box.
void IssueRequest(std::uint32_t code, const void* in, std::uint32_t inLength, void* out,
                  std::uint32_t outLength) {
  EzUsbDriver& driver = SelectedEzUsbDriver();
  const EzUsbHandle handle = driver.Open(EzUsbDevicePath);
  if (handle == InvalidEzUsbHandle) return;
  std::uint32_t returned = 0;
  driver.Control(handle, code, in, inLength, out, outLength, &returned);
  driver.Close(handle);
}

}  // namespace

void WriteDeviceByte(std::uint16_t address, std::uint8_t value) {
  const TVendorRequest request = MemoryRequest(address, 1, DirectionHostToBox, value);
  IssueRequest(IoctlVendorRequest, &request, sizeof request, nullptr, 0);
}

void ReadDeviceMemory(std::uint16_t address, std::uint16_t length, void* buffer) {
  const TVendorRequest request = MemoryRequest(address, length, DirectionBoxToHost, 0);
  IssueRequest(IoctlVendorRequest, &request, sizeof request, buffer, length);
}

void DownloadImage(const std::uint8_t* image, std::uint16_t length) {
  const TDownloadRecord record{FirmwareStartAddress};
  // The port's second buffer is writable in general; a download only reads the image from it.
  IssueRequest(IoctlDownload, &record, sizeof record, const_cast<std::uint8_t*>(image), length);
}

void SetCpuReset(std::uint8_t hold) {
  WriteDeviceByte(CpuResetRegister, hold);
}

FirmwareLoad LoadFirmwareFileQuietly() {
  FirmwareLoad load = LoadFirstFirmwareFile(FirmwarePlaces(), FirmwareImage.size());
  switch (load.contents.outcome) {
    case FirmwareFileContents::Outcome::Loaded:
      std::copy(load.contents.bytes.begin(), load.contents.bytes.end(), FirmwareImage.begin());
      FirmwareLength = static_cast<std::int32_t>(load.contents.bytes.size());
      break;
    case FirmwareFileContents::Outcome::ReadError: FirmwareLength = 0; break;
    default: break;  // nothing was read: the image stays as it was
  }
  return load;
}

void LoadFirmwareFile() {
  const FirmwareLoad load = LoadFirmwareFileQuietly();
  if (load.contents.outcome != FirmwareFileContents::Outcome::Loaded) ShowMessage(load.message, load.detail);
}

void DownloadFirmware() {
  SetCpuReset(1);
  DownloadImage(FirmwareImage.data(), static_cast<std::uint16_t>(FirmwareLength & 0xFFFF));
  SetCpuReset(0);
}

void ReadDeviceDescriptor(TDeviceDescriptor& descriptor) {
  descriptor.fill(0);
  IssueRequest(IoctlGetDescriptor, nullptr, 0, descriptor.data(),
               static_cast<std::uint32_t>(descriptor.size()));
}

bool CheckDevice() {
  TDeviceDescriptor descriptor;
  ReadDeviceDescriptor(descriptor);
  const std::uint16_t vendor = DescriptorVendorId(descriptor);
  // A box that went and came back between two tests is a new arrival too: it powered up without
  // its firmware, and would otherwise be read as zeros for as long as it stays.
  const std::uint64_t driverArrivals = SelectedEzUsbDriver().Arrivals();
  const bool cameBack = DevicePresent && driverArrivals != DeviceLink().DriverArrivals;
  DeviceLink().DriverArrivals = driverArrivals;
  if (vendor != 0 && (!DevicePresent || cameBack)) {
    DevicePresent = true;
    ++DeviceLink().Arrivals;
    DownloadFirmware();
  }
  if (vendor == 0) DevicePresent = false;
  return DevicePresent;
}

std::uint64_t BoxArrivals() {
  return DeviceLink().Arrivals;
}

std::int32_t GetLastDeviceError() {
  std::int32_t error = 0;
  IssueRequest(IoctlGetLastError, nullptr, 0, &error, sizeof error);
  return error;
}

void ReadChannels(TChannelValues& values) {
  TChannelBlock block{};
  ReadDeviceMemory(ChannelBlockAddress, ChannelBlockLength, block.data());
  values = DecodeChannelBlock(block);
}

void ResetDeviceLink() {
  DeviceLink().Reset();
}

void SetDeviceMessageSink(DeviceMessageSink sink) {
  MessageSink() = std::move(sink);
}

void SetDeviceMessageSink(std::function<void(const std::string& message)> sink) {
  if (!sink) return SetDeviceMessageSink(nullptr);
  MessageSink() = [sink = std::move(sink)](const std::string& message, const std::string&) { sink(message); };
}

void SetDeviceMessageSink(std::nullptr_t) {
  MessageSink() = nullptr;
}

void SetFirmwareFilePlaces(std::vector<std::filesystem::path> places) {
  if (places.empty()) places.emplace_back(FirmwareFileName);
  FirmwarePlaces() = std::move(places);
}

void SetFirmwareFilePath(std::filesystem::path path) {
  SetFirmwareFilePlaces({std::move(path)});
}

const std::vector<std::filesystem::path>& FirmwareFilePlaces() {
  return FirmwarePlaces();
}
