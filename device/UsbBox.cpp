#include "UsbBox.h"

#include <libusb.h>

#include <algorithm>

#include "LibUsbContext.h"

namespace {

// bmRequestType of a vendor request to the device itself: 0x40 host to device, 0xC0 device to host.
constexpr std::uint8_t VendorWrite = 0x40;
constexpr std::uint8_t VendorRead = 0xC0;
static_assert(VendorWrite ==
              (int{LIBUSB_ENDPOINT_OUT} | int{LIBUSB_REQUEST_TYPE_VENDOR} | int{LIBUSB_RECIPIENT_DEVICE}));
static_assert(VendorRead ==
              (int{LIBUSB_ENDPOINT_IN} | int{LIBUSB_REQUEST_TYPE_VENDOR} | int{LIBUSB_RECIPIENT_DEVICE}));

// What a transfer that moved `result` of `length` bytes (or failed with a negative libusb error) means.
BoxStatus Outcome(int result, std::size_t length) {
  if (result == LIBUSB_ERROR_NO_DEVICE) return BoxFailure::NoBox;
  if (result < 0) return BoxFailure::NotAnswered;
  if (static_cast<std::size_t>(result) < length) return BoxFailure::ShortAnswer;
  return BoxDone{};
}

constexpr bool InsideMemory(std::uint32_t address, std::size_t length) {
  return address + length <= ControllerMemorySize;
}

}  // namespace

UsbBox::UsbBox(std::vector<UsbId> boxIds, std::ostream& hints) {
  if (libusb_context* context = ProcessLibUsbContext()) box_.emplace(context, std::move(boxIds), hints);
}

BoxResult<TDeviceDescriptor> UsbBox::Descriptor() {
  if (!box_) return BoxFailure::NoBox;
  const std::optional<TDeviceDescriptor> descriptor = box_->Descriptor();
  if (!descriptor) return BoxFailure::NoBox;
  return *descriptor;
}

BoxStatus UsbBox::WriteByte(std::uint16_t address, std::uint8_t value) {
  return Write(address, std::span(&value, 1));
}

BoxStatus UsbBox::Write(std::uint16_t address, std::span<std::uint8_t> data) {
  if (!box_) return BoxFailure::NoBox;
  const auto length = static_cast<std::uint16_t>(data.size());
  // libusb only reads the data of a host-to-device transfer.
  return Outcome(box_->ControlTransfer(VendorWrite, EzUsbMemoryRequest, address, 0, data.data(), length),
                 length);
}

BoxStatus UsbBox::ReadMemory(std::uint16_t address, std::span<std::uint8_t> bytes) {
  if (!box_) return BoxFailure::NoBox;
  const auto length = static_cast<std::uint16_t>(bytes.size());
  // Received apart, so that the caller's bytes stay as they were unless the whole answer came.
  received_.resize(length);
  const int result =
      box_->ControlTransfer(VendorRead, EzUsbMemoryRequest, address, 0, received_.data(), length);
  const BoxStatus status = Outcome(result, length);
  if (status) std::copy(received_.begin(), received_.end(), bytes.begin());
  return status;
}

BoxStatus UsbBox::Download(std::uint16_t address, std::span<const std::uint8_t> image) {
  if (!box_) return BoxFailure::NoBox;
  if (!InsideMemory(address, image.size())) return BoxFailure::NotAnswered;
  for (std::size_t offset = 0; offset < image.size(); offset += MemoryWriteChunkLength) {
    const std::size_t chunk = std::min<std::size_t>(MemoryWriteChunkLength, image.size() - offset);
    // libusb only reads the data of a host-to-device transfer.
    auto* data = const_cast<std::uint8_t*>(image.data() + offset);
    const BoxStatus written = Write(static_cast<std::uint16_t>(address + offset), std::span(data, chunk));
    if (!written) return written;
  }
  return BoxDone{};
}

BoxResult<std::int32_t> UsbBox::LastError() {
  if (!box_) return BoxFailure::NoBox;
  return box_->LastError();
}
