#pragma once
// A USB bus under umockdev with one port, 1-1, into which a box can be plugged: its sysfs entry (ids
// and descriptors, as libusb enumerates them) and its device node, whose usbdevfs requests a
// UsbdevfsBoxHandler answers. From the bus's creation on, /sys and /dev of this process are the
// testbed's, so it must exist before libusb is first set up. One bus per process.

#include <umockdev.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EzUsbCoreModel.h"
#include "UsbBoxIds.h"
#include "UsbdevfsBoxHandler.h"

class EmulatedUsbBus {
 public:
  struct Box {
    std::shared_ptr<EzUsbCoreModel> core;
    std::shared_ptr<UsbdevfsBoxHandler> node;
  };

  EmulatedUsbBus();
  ~EmulatedUsbBus();
  EmulatedUsbBus(const EmulatedUsbBus&) = delete;
  EmulatedUsbBus& operator=(const EmulatedUsbBus&) = delete;

  // The 18-byte device descriptor a box with this id sends.
  static std::vector<std::uint8_t> DeviceDescriptor(UsbId id);

  // Plugs a box with a fresh core into port 1-1 at the next free address (a real bus never reuses
  // one at once) and announces it.
  Box Plug(UsbId id);
  // Announces the removal and takes the box away; files still open on it fail with ENODEV.
  void Unplug();
  bool Plugged() const { return plugged_.has_value(); }

  // Lets only those with file-override rights open the box's node (as before a udev rule grants access).
  void RestrictNode(bool restricted);

 private:
  struct PluggedBox {
    std::string deviceNode;
    std::shared_ptr<UsbdevfsBoxHandler> node;
  };

  UMockdevTestbed* testbed_;
  int nextAddress_ = 2;
  std::optional<PluggedBox> plugged_;
  // Kept until the testbed goes: a client may still hold a node open after the box was unplugged.
  std::vector<std::shared_ptr<UsbdevfsBoxHandler>> handlers_;
};
