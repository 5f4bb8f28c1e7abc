#include "DriverBox.h"

// The kernel driver is Windows'; elsewhere the box is reached through libusb.
std::unique_ptr<EzUsbDriver> MakeWindowsEzUsbDriver() {
  return nullptr;
}
