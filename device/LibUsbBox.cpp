#include "LibUsbBox.h"

#include <libusb.h>

#include <algorithm>
#include <iomanip>
#include <memory>
#include <ostream>
#include <utility>

#include "UsbPermissionAdvice.h"

namespace {

struct DeviceUnref {
  void operator()(libusb_device* device) const { libusb_unref_device(device); }
};
using DeviceRef = std::unique_ptr<libusb_device, DeviceUnref>;

// bmRequestType of a standard request to the device itself, device to host.
constexpr std::uint8_t StandardRead = 0x80;
static_assert(StandardRead ==
              (int{LIBUSB_ENDPOINT_IN} | int{LIBUSB_REQUEST_TYPE_STANDARD} | int{LIBUSB_RECIPIENT_DEVICE}));

constexpr std::uint8_t Low(std::uint16_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}
constexpr std::uint8_t High(std::uint16_t value) {
  return static_cast<std::uint8_t>(value >> 8);
}

// libusb keeps the descriptor in host order; the box sent it low byte first.
TDeviceDescriptor DescriptorBytes(const libusb_device_descriptor& d) {
  return {d.bLength,         d.bDescriptorType, Low(d.bcdUSB),       High(d.bcdUSB),    d.bDeviceClass,
          d.bDeviceSubClass, d.bDeviceProtocol, d.bMaxPacketSize0,   Low(d.idVendor),   High(d.idVendor),
          Low(d.idProduct),  High(d.idProduct), Low(d.bcdDevice),    High(d.bcdDevice), d.iManufacturer,
          d.iProduct,        d.iSerialNumber,   d.bNumConfigurations};
}

}  // namespace

LibUsbBox::LibUsbBox(libusb_context* context, std::vector<UsbId> ids, std::ostream& hints)
    : context_(context), ids_(std::move(ids)), hints_(hints) {}

LibUsbBox::~LibUsbBox() {
  ReleaseBox();
  if (seen_) libusb_unref_device(seen_);
}

std::optional<TDeviceDescriptor> LibUsbBox::Descriptor() {
  const DeviceRef box(FindBox());
  // A held handle that belongs to another device is stale: the box went, or went and came back.
  if (handle_ && libusb_get_device(handle_) != box.get()) ReleaseBox();
  // The reference keeps the device's address from being reused for a newcomer while it is compared.
  if (box.get() != seen_) {
    if (seen_) libusb_unref_device(seen_);
    seen_ = box ? libusb_ref_device(box.get()) : nullptr;
    if (box) ++arrivals_;
  }
  if (!box) return std::nullopt;
  if (silent_ && std::chrono::steady_clock::now() - lastProbe_ >= std::chrono::milliseconds(ProbeIntervalMs))
    Probe();
  libusb_device_descriptor descriptor;
  if (libusb_get_device_descriptor(box.get(), &descriptor) != LIBUSB_SUCCESS) return std::nullopt;
  return DescriptorBytes(descriptor);
}

int LibUsbBox::ControlTransfer(std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                               std::uint16_t index, std::uint8_t* data, std::uint16_t length) {
  if (!handle_) {
    switch (OpenBox()) {
      case OpenOutcome::Opened: break;
      case OpenOutcome::NoBox: return LIBUSB_ERROR_NO_DEVICE;
      case OpenOutcome::Failed: return lastError_;
    }
  }
  if (silent_) return LIBUSB_ERROR_TIMEOUT;
  const unsigned timeout = length > LongTransferLength ? LongTransferTimeoutMs : RequestTimeoutMs;
  const int result =
      libusb_control_transfer(handle_, requestType, request, value, index, data, length, timeout);
  lastError_ = std::min(result, 0);
  if (result == LIBUSB_ERROR_NO_DEVICE) ReleaseBox();
  if (result == LIBUSB_ERROR_TIMEOUT) {
    silent_ = true;
    lastProbe_ = std::chrono::steady_clock::now();
  }
  return result;
}

// GET_STATUS: a standard request that every USB device answers, the EZ-USB core without its 8051.
void LibUsbBox::Probe() {
  lastProbe_ = std::chrono::steady_clock::now();
  std::uint8_t status[2];
  const int result = libusb_control_transfer(handle_, StandardRead, LIBUSB_REQUEST_GET_STATUS, 0, 0, status,
                                             sizeof status, ProbeTimeoutMs);
  if (result == LIBUSB_ERROR_TIMEOUT) return;
  silent_ = false;
  lastError_ = std::min(result, 0);
  if (result == LIBUSB_ERROR_NO_DEVICE) ReleaseBox();
}

libusb_device* LibUsbBox::FindBox() const {
  libusb_device** devices = nullptr;
  const ssize_t count = libusb_get_device_list(context_, &devices);
  libusb_device* found = nullptr;
  for (ssize_t i = 0; i < count && !found; ++i) {
    libusb_device_descriptor descriptor;
    if (libusb_get_device_descriptor(devices[i], &descriptor) != LIBUSB_SUCCESS) continue;
    const UsbId id{descriptor.idVendor, descriptor.idProduct};
    if (std::find(ids_.begin(), ids_.end(), id) != ids_.end()) found = libusb_ref_device(devices[i]);
  }
  if (count >= 0) libusb_free_device_list(devices, 1);
  return found;
}

LibUsbBox::OpenOutcome LibUsbBox::OpenBox() {
  const DeviceRef box(FindBox());
  // A box that took the place of the one seen last is left alone until Descriptor() has seen it.
  if (!box || (seen_ && box.get() != seen_)) return OpenOutcome::NoBox;
  const int opened = libusb_open(box.get(), &handle_);
  if (opened != LIBUSB_SUCCESS) {
    handle_ = nullptr;
    lastError_ = opened;
    if (opened == LIBUSB_ERROR_ACCESS) HintNoPermission(box.get());
    return OpenOutcome::Failed;
  }
  // A kernel driver bound to the box gives way while the box is held. Requests to the device itself
  // work without the interface, so a claim that fails is no reason to give up.
  libusb_set_auto_detach_kernel_driver(handle_, 1);
  interfaceClaimed_ = libusb_claim_interface(handle_, 0) == LIBUSB_SUCCESS;
  return OpenOutcome::Opened;
}

void LibUsbBox::ReleaseBox() {
  if (!handle_) return;
  if (interfaceClaimed_) libusb_release_interface(handle_, 0);
  libusb_close(handle_);
  handle_ = nullptr;
  interfaceClaimed_ = false;
  silent_ = false;  // a box that comes back is a new one
}

void LibUsbBox::HintNoPermission(libusb_device* box) {
  if (hinted_) return;
  hinted_ = true;
  libusb_device_descriptor descriptor{};
  libusb_get_device_descriptor(box, &descriptor);
  const auto flags = hints_.flags();
  const char fill = hints_.fill();
  hints_ << "morlu812: no permission to open the box " << std::hex << std::setfill('0') << std::setw(4)
         << descriptor.idVendor << ':' << std::setw(4) << descriptor.idProduct << std::dec << " (USB bus "
         << int{libusb_get_bus_number(box)} << ", device " << int{libusb_get_device_address(box)} << ").\n"
         << UsbPermissionAdvice();
  hints_.flags(flags);
  hints_.fill(fill);
}
