#include "../RealBox.h"

#include "../DriverBox.h"
#include "../UsbBox.h"

std::shared_ptr<Box> MakeRealBox() {
  std::unique_ptr<EzUsbDriver> driver = MakeWindowsEzUsbDriver();
  TDeviceDescriptor descriptor{};
  // Asked once: a driver that answers now is the one the box is bound to.
  if (driver->Request(IoctlGetDescriptor, nullptr, 0, descriptor.data(), descriptor.size()))
    return std::make_shared<DriverBox>(std::move(driver));
  return std::make_shared<UsbBox>();
}
