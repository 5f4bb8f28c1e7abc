/*
 * Carries the driver port's control codes to a USB box as libusb control transfers. Open hands out
 * a handle for the one device path, Control checks it and passes the buffers to a helper chosen by
 * code, and the helper calls box_. The helpers use box_ without testing it: when libusb could not
 * be set up, Open hands out no handle, so Control refuses before reaching them.
 */
#include "LibUsbDriver.h"

#include <libusb.h>

#include <algorithm>
#include <cstring>

#include "EzUsbProtocol.h"
#include "LibUsbContext.h"

namespace {

// bmRequestType of a vendor request to the device itself: 0x40 host to device, 0xC0 device to host.
constexpr std::uint8_t VendorWrite = 0x40;
constexpr std::uint8_t VendorRead = 0xC0;
// The libusb flags are enums of different types, so each becomes an int before they are combined:
// 0x00 | 0x40 | 0x00 gives 0x40, and 0x80 for the IN direction makes the read's 0xC0.
static_assert(VendorWrite ==
              (int{LIBUSB_ENDPOINT_OUT} | int{LIBUSB_REQUEST_TYPE_VENDOR} | int{LIBUSB_RECIPIENT_DEVICE}));
static_assert(VendorRead ==
              (int{LIBUSB_ENDPOINT_IN} | int{LIBUSB_REQUEST_TYPE_VENDOR} | int{LIBUSB_RECIPIENT_DEVICE}));

void SetReturned(std::uint32_t* returned, std::uint32_t count) {
  if (returned) *returned = count;
}

}  // namespace

LibUsbDriver::LibUsbDriver(std::vector<UsbId> boxIds, std::ostream& hints) {
  if (libusb_context* context = ProcessLibUsbContext()) box_.emplace(context, std::move(boxIds), hints);
}

EzUsbHandle LibUsbDriver::Open(const std::string& path) {
  if (!box_ || path != EzUsbDevicePath) return InvalidEzUsbHandle;
  // Numbers count up and are not reused, so a handle kept after Close does not match a later Open.
  const EzUsbHandle handle = nextHandle_++;
  openHandles_.insert(handle);
  return handle;
}

void LibUsbDriver::Close(EzUsbHandle handle) {
  openHandles_.erase(handle);
}

bool LibUsbDriver::Control(EzUsbHandle handle, std::uint32_t code, const void* in, std::uint32_t inLength,
                           void* out, std::uint32_t outLength, std::uint32_t* returned) {
  // Cleared first, so that a refusal or failure below leaves a count of 0. A successful vendor
  // write leaves it at 0 too.
  SetReturned(returned, 0);
  if (!openHandles_.contains(handle)) return false;
  const auto* inBytes = static_cast<const std::uint8_t*>(in);
  auto* outBytes = static_cast<std::uint8_t*>(out);
  // A missing buffer counts as an empty one, so the helpers' length checks also keep them off a
  // null pointer.
  if (!inBytes) inLength = 0;
  if (!outBytes) outLength = 0;
  switch (code) {
    case IoctlGetDescriptor: return GetDescriptor(outBytes, outLength, returned);
    case IoctlVendorRequest: return VendorRequest(inBytes, inLength, outBytes, outLength, returned);
    // Here out is a source: it holds the image, which Download only reads.
    case IoctlDownload: return Download(inBytes, inLength, outBytes, outLength, returned);
    case IoctlGetLastError: return GetLastError(outBytes, outLength, returned);
    default: return false;
  }
}

bool LibUsbDriver::GetDescriptor(std::uint8_t* out, std::uint32_t outLength, std::uint32_t* returned) {
  if (outLength < DeviceDescriptorLength) return false;
  const std::optional<TDeviceDescriptor> descriptor = box_->Descriptor();
  if (!descriptor) return false;
  std::copy(descriptor->begin(), descriptor->end(), out);
  SetReturned(returned, DeviceDescriptorLength);
  return true;
}

bool LibUsbDriver::VendorRequest(const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                                 std::uint32_t outLength, std::uint32_t* returned) {
  const std::optional<TVendorRequest> parsed = ParseVendorRequest(in, inLength);
  if (!parsed) return false;
  const TVendorRequest& request = *parsed;
  const std::uint16_t length = request.Length;

  if (request.Direction == DirectionHostToBox) {
    // The record carries the one byte of a write; there is nothing to send beyond it.
    if (length > 1) return false;
    std::uint8_t data = request.Data;
    return box_->ControlTransfer(VendorWrite, request.Request, request.Value, request.Index, &data, length) ==
           length;
  }
  if (request.Direction != DirectionBoxToHost || outLength < length) return false;
  // Received apart, so that the caller's buffer keeps its bytes when the transfer fails.
  received_.resize(length);
  const int result = box_->ControlTransfer(VendorRead, request.Request, request.Value, request.Index,
                                           received_.data(), length);
  if (result < 0) return false;
  // A short answer still succeeds: if 16 bytes were asked for and 10 came, 10 are copied and
  // returned is 10.
  std::copy_n(received_.begin(), result, out);
  SetReturned(returned, static_cast<std::uint32_t>(result));
  return true;
}

bool LibUsbDriver::Download(const std::uint8_t* in, std::uint32_t inLength, const std::uint8_t* image,
                            std::uint32_t imageLength, std::uint32_t* returned) {
  const std::optional<TDownloadRecord> record = ParseDownloadRecord(in, inLength);
  if (!record) return false;
  const std::uint32_t start = record->Address;
  if (start + imageLength > ControllerMemorySize) return false;

  // A 2500-byte image goes out as 1023, 1023 and 454 bytes, at offsets 0, 1023 and 2046. An empty
  // image needs no transfer and succeeds.
  for (std::uint32_t offset = 0; offset < imageLength; offset += DownloadChunkLength) {
    const auto chunk = static_cast<std::uint16_t>(std::min(DownloadChunkLength, imageLength - offset));
    // libusb only reads the data of a host-to-device transfer.
    auto* data = const_cast<std::uint8_t*>(image + offset);
    const int result = box_->ControlTransfer(VendorWrite, EzUsbMemoryRequest,
                                             static_cast<std::uint16_t>(start + offset), 0, data, chunk);
    // Chunks already written stay in the box when a later one fails, and returned stays 0, so the
    // caller cannot tell how far the download got.
    if (result != chunk) return false;
  }
  SetReturned(returned, imageLength);
  return true;
}

bool LibUsbDriver::GetLastError(std::uint8_t* out, std::uint32_t outLength, std::uint32_t* returned) const {
  const std::int32_t error = box_->LastError();
  if (outLength < sizeof error) return false;
  std::memcpy(out, &error, sizeof error);
  SetReturned(returned, sizeof error);
  return true;
}

std::shared_ptr<EzUsbDriver> MakeLibUsbDriver() {
  return std::make_shared<LibUsbDriver>();
}
