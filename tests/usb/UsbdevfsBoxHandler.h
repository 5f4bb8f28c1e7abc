#pragma once
// The kernel side of an emulated box's device node: answers the usbdevfs requests libusb makes on it
// (capabilities, interface claims, URB submit/reap/discard) and hands control URBs to the box's core.
// Runs on umockdev's worker thread; the test thread changes its state under the lock.

#include <umockdev.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "EzUsbCoreModel.h"

class UsbdevfsBoxHandler {
 public:
  explicit UsbdevfsBoxHandler(std::shared_ptr<EzUsbCoreModel> core);
  ~UsbdevfsBoxHandler();
  UsbdevfsBoxHandler(const UsbdevfsBoxHandler&) = delete;
  UsbdevfsBoxHandler& operator=(const UsbdevfsBoxHandler&) = delete;

  // What to attach to the device node in the testbed.
  UMockdevIoctlBase* IoctlBase() const { return base_; }

  // From now on every request fails with ENODEV, as on the open file of a device that has gone.
  void Unplug();
  // A kernel driver holding interface 0, as one that matched the box's id would.
  void BindKernelDriver(const std::string& name);
  std::string KernelDriver() const;  // empty when none is bound

 private:
  struct PendingUrb {
    UMockdevIoctlData* urb = nullptr;  // owned reference
    bool completed = false;
  };

  static gboolean OnIoctl(UMockdevIoctlBase* base, UMockdevIoctlClient* client, gpointer self);
  void Handle(UMockdevIoctlClient* client);
  void SubmitUrb(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
  void ReapUrb(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
  void DiscardUrb(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
  void DisconnectAndClaim(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
  void GetDriver(UMockdevIoctlClient* client, UMockdevIoctlData* arg);

  std::shared_ptr<EzUsbCoreModel> core_;
  UMockdevIoctlBase* base_;
  mutable std::mutex mutex_;
  bool unplugged_ = false;
  std::string kernelDriver_;
  std::deque<PendingUrb> urbs_;
};
