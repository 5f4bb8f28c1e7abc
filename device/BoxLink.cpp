#include "BoxLink.h"

#include "usbhard.h"

BoxLink::BoxLink() = default;

void BoxLink::SetFirmwarePlaces(std::vector<std::filesystem::path> places) {
  SetFirmwareFilePlaces(std::move(places));
}

void BoxLink::SetMessageSink(MessageSink sink) {
  SetDeviceMessageSink(std::move(sink));
}

void BoxLink::LoadFirmwareFile() {
  ::LoadFirmwareFile();
}

FirmwareLoad BoxLink::LoadFirmwareFileQuietly() {
  return ::LoadFirmwareFileQuietly();
}

void BoxLink::DownloadFirmware() {
  ::DownloadFirmware();
}

BoxResult<TDeviceDescriptor> BoxLink::ReadDescriptor() {
  TDeviceDescriptor descriptor{};
  ReadDeviceDescriptor(descriptor);
  return descriptor;
}

bool BoxLink::CheckPresence() {
  return CheckDevice();
}

bool BoxLink::Present() const {
  return DevicePresent;
}

std::uint64_t BoxLink::Arrivals() const {
  return BoxArrivals();
}

BoxResult<std::int32_t> BoxLink::LastError() {
  return GetLastDeviceError();
}

BoxResult<TChannelValues> BoxLink::ReadChannels() {
  TChannelValues values{};
  ::ReadChannels(values);
  return values;
}
