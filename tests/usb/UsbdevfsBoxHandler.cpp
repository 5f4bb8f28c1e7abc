/*
 * Plays the kernel's part for ioctls on an emulated device node. OnIoctl passes each request to
 * Handle, which holds the lock for the whole request, so the methods it calls must not lock mutex_
 * again. Each path ends in one Complete or Fail, which gives the client its answer. A control URB
 * enters through SubmitUrb, waits in urbs_ and leaves through ReapUrb; one the core leaves
 * unanswered must first be ended by DiscardUrb.
 */
#include "UsbdevfsBoxHandler.h"

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// A control URB's buffer starts with the setup packet; the data stage follows it.
constexpr int SetupPacketLength = 8;

// Resolves the client's memory that arg points to; null when it cannot be reached.
UMockdevIoctlData* Resolve(UMockdevIoctlData* data, std::size_t offset, std::size_t length) {
  // The error's details are dropped, since callers answer null with EFAULT. A result that is not
  // null is a reference the caller must release.
  GError* error = nullptr;
  UMockdevIoctlData* resolved = umockdev_ioctl_data_resolve(data, offset, length, &error);
  if (error) g_error_free(error);
  return resolved;
}

void Complete(UMockdevIoctlClient* client, long result, int error = 0) {
  umockdev_ioctl_client_complete(client, result, error);
}

// Takes a positive errno value, as ioctl reports it, unlike a URB's status, which is negative.
void Fail(UMockdevIoctlClient* client, int error) {
  Complete(client, -1, error);
}

// The 16-bit fields are little-endian: bytes 0xF0, 0x01 give the value 0x01F0.
ControlSetup ReadSetup(const std::uint8_t* packet) {
  return {packet[0], packet[1], static_cast<std::uint16_t>(packet[2] | packet[3] << 8),
          static_cast<std::uint16_t>(packet[4] | packet[5] << 8),
          static_cast<std::uint16_t>(packet[6] | packet[7] << 8)};
}

}  // namespace

UsbdevfsBoxHandler::UsbdevfsBoxHandler(std::shared_ptr<EzUsbCoreModel> core)
    : core_(std::move(core)), base_(umockdev_ioctl_base_new()) {
  // The signal keeps a bare pointer to this object, so the destructor has to disconnect it.
  g_signal_connect(base_, "handle-ioctl", G_CALLBACK(&UsbdevfsBoxHandler::OnIoctl), this);
}

UsbdevfsBoxHandler::~UsbdevfsBoxHandler() {
  // Comes first, so that no later ioctl is passed to an object being torn down.
  g_signal_handlers_disconnect_by_data(base_, this);
  // URBs the client never reaped still hold the reference taken in SubmitUrb.
  for (PendingUrb& pending : urbs_) g_object_unref(pending.urb);
  g_object_unref(base_);
}

void UsbdevfsBoxHandler::Unplug() {
  std::lock_guard lock(mutex_);
  // Nothing sets this back, so plugging in again takes a new handler. Queued URBs can no longer be
  // reaped either; the destructor releases them.
  unplugged_ = true;
}

void UsbdevfsBoxHandler::BindKernelDriver(const std::string& name) {
  std::lock_guard lock(mutex_);
  kernelDriver_ = name;
}

std::string UsbdevfsBoxHandler::KernelDriver() const {
  std::lock_guard lock(mutex_);
  return kernelDriver_;
}

gboolean UsbdevfsBoxHandler::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
  static_cast<UsbdevfsBoxHandler*>(self)->Handle(client);
  // TRUE tells umockdev that the request was dealt with, which also holds when the answer was an
  // error.
  return TRUE;
}

void UsbdevfsBoxHandler::Handle(UMockdevIoctlClient* client) {
  std::lock_guard lock(mutex_);
  if (unplugged_) return Fail(client, ENODEV);
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
  switch (umockdev_ioctl_client_get_request(client)) {
    case USBDEVFS_GET_CAPABILITIES: {
      UMockdevIoctlData* capabilities = Resolve(arg, 0, sizeof(std::uint32_t));
      if (!capabilities) return Fail(client, EFAULT);
      // No optional features, among them reaping after a disconnect, which matches the ENODEV
      // given to every request after Unplug.
      const std::uint32_t none = 0;
      std::memcpy(capabilities->data, &none, sizeof none);
      g_object_unref(capabilities);
      return Complete(client, 0);
    }
    case USBDEVFS_CLAIMINTERFACE:
      // A plain claim does not push a bound driver out; that takes DisconnectAndClaim.
      if (!kernelDriver_.empty()) return Fail(client, EBUSY);
      return Complete(client, 0);
    // Claims are not recorded, so a release succeeds without an earlier claim.
    case USBDEVFS_RELEASEINTERFACE: return Complete(client, 0);
    case USBDEVFS_DISCONNECT_CLAIM: return DisconnectAndClaim(client, arg);
    case USBDEVFS_GETDRIVER: return GetDriver(client, arg);
    case USBDEVFS_SUBMITURB: return SubmitUrb(client, arg);
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY: return ReapUrb(client, arg);
    case USBDEVFS_DISCARDURB: return DiscardUrb(client, arg);
    // ENOTTY is the usual answer for an ioctl the device does not know.
    default: return Fail(client, ENOTTY);
  }
}

void UsbdevfsBoxHandler::SubmitUrb(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
  UMockdevIoctlData* urbData = Resolve(arg, 0, sizeof(usbdevfs_urb));
  if (!urbData) return Fail(client, EFAULT);
  auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
  // buffer_length is signed: a negative one is refused here too, before the cast to size_t below
  // could turn it into a huge length.
  if (urb->type != USBDEVFS_URB_TYPE_CONTROL || urb->endpoint != 0 ||
      urb->buffer_length < SetupPacketLength) {
    g_object_unref(urbData);
    return Fail(client, EINVAL);
  }
  UMockdevIoctlData* buffer =
      Resolve(urbData, offsetof(usbdevfs_urb, buffer), static_cast<std::size_t>(urb->buffer_length));
  if (!buffer) {
    g_object_unref(urbData);
    return Fail(client, EFAULT);
  }
  const ControlSetup setup = ReadSetup(buffer->data);
  // The core gets no buffer size, so the length is checked here: a 32-byte read needs a buffer of
  // at least 8 + 32 = 40 bytes.
  if (SetupPacketLength + setup.length > urb->buffer_length) {
    g_object_unref(buffer);
    g_object_unref(urbData);
    return Fail(client, EINVAL);
  }
  // The core answers at once; the URB waits to be reaped. Its new state reaches the client when this
  // request completes.
  const std::optional<EzUsbCoreModel::Completion> completion =
      core_->Answer(setup, buffer->data + SetupPacketLength);
  g_object_unref(buffer);
  // Without a completion the URB is queued as pending, which is how a request runs into the
  // client's timeout.
  if (completion) {
    urb->status = completion->status;
    urb->actual_length = completion->transferred;
  }
  // The reference to urbData passes to the queue, so it is not released here.
  urbs_.push_back({urbData, completion.has_value()});
  // Submitting succeeds even when the transfer failed; the client finds that in the URB's status
  // after reaping.
  Complete(client, 0);
}

void UsbdevfsBoxHandler::ReapUrb(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
  // Takes the oldest completed URB, so an unanswered one ahead of it does not hold it up.
  const auto done = std::find_if(urbs_.begin(), urbs_.end(), [](const PendingUrb& p) { return p.completed; });
  // A blocking reap cannot wait here on the worker thread; libusb only reaps without waiting anyway.
  if (done == urbs_.end()) return Fail(client, EAGAIN);
  UMockdevIoctlData* pointer = Resolve(arg, 0, sizeof(void*));
  // The URB stays queued on this failure and can be reaped later.
  if (!pointer) return Fail(client, EFAULT);
  // The client gets back the address of its own URB, by which it recognises the transfer.
  umockdev_ioctl_data_set_ptr(pointer, 0, done->urb);
  g_object_unref(pointer);
  // Erasing the entry drops just the pointer, so the reference is released first.
  g_object_unref(done->urb);
  urbs_.erase(done);
  Complete(client, 0);
}

void UsbdevfsBoxHandler::DiscardUrb(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
  // The argument is itself the URB's address, not a pointer to it. Starting from 0 keeps the
  // remaining bytes defined if less data arrives.
  gulong address = 0;
  std::memcpy(&address, arg->data, std::min(sizeof address, static_cast<std::size_t>(arg->data_len)));
  const auto found = std::find_if(urbs_.begin(), urbs_.end(), [address](const PendingUrb& p) {
    // A URB that has already completed does not match: the discard fails with EINVAL and the URB
    // keeps its result for the reap.
    return !p.completed && p.urb->client_addr == address;
  });
  if (found == urbs_.end()) return Fail(client, EINVAL);
  // As the kernel does: the URB ends as cancelled and is reaped like any other. Its new state reaches
  // the client when it is reaped.
  auto* urb = reinterpret_cast<usbdevfs_urb*>(found->urb->data);
  urb->status = -ENOENT;
  urb->actual_length = 0;
  found->completed = true;
  Complete(client, 0);
}

void UsbdevfsBoxHandler::DisconnectAndClaim(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
  UMockdevIoctlData* data = Resolve(arg, 0, sizeof(usbdevfs_disconnect_claim));
  if (!data) return Fail(client, EFAULT);
  usbdevfs_disconnect_claim request;
  std::memcpy(&request, data->data, sizeof request);
  g_object_unref(data);
  if (request.interface != 0) return Fail(client, EINVAL);
  // The name may fill the whole field without a terminating zero, hence the bounded length.
  const std::string named(request.driver, strnlen(request.driver, sizeof request.driver));
  // With "usbfs" named and "usbhid" bound, EXCEPT_DRIVER lets the driver be detached, while
  // IF_DRIVER spares it and the claim fails.
  const bool spared = ((request.flags & USBDEVFS_DISCONNECT_CLAIM_EXCEPT_DRIVER) && kernelDriver_ == named) ||
                      ((request.flags & USBDEVFS_DISCONNECT_CLAIM_IF_DRIVER) && kernelDriver_ != named);
  // With no driver bound there is nothing to spare, and the claim succeeds whatever the flags say.
  if (!kernelDriver_.empty() && spared) return Fail(client, EBUSY);
  kernelDriver_.clear();
  Complete(client, 0);
}

void UsbdevfsBoxHandler::GetDriver(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
  if (kernelDriver_.empty()) return Fail(client, ENODATA);
  UMockdevIoctlData* data = Resolve(arg, 0, sizeof(usbdevfs_getdriver));
  if (!data) return Fail(client, EFAULT);
  auto* request = reinterpret_cast<usbdevfs_getdriver*>(data->data);
  std::memset(request->driver, 0, sizeof request->driver);
  // copy() adds no terminator. The zeroed field and the byte held back keep the name terminated,
  // and a longer name is cut.
  kernelDriver_.copy(request->driver, sizeof request->driver - 1);
  g_object_unref(data);
  Complete(client, 0);
}
