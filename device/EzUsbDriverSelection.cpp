#include "EzUsbDriverSelection.h"

#include <utility>

#include "DeviceLinkState.h"

namespace {

// Stands in while no driver is selected: there is no device to open.
class NoEzUsbDriver final : public EzUsbDriver {
 public:
  EzUsbHandle Open(const std::string&) override { return InvalidEzUsbHandle; }
  bool Control(EzUsbHandle, std::uint32_t, const void*, std::uint32_t, void*, std::uint32_t,
               std::uint32_t*) override {
    return false;
  }
  void Close(EzUsbHandle) override {}
};

}  // namespace

void SetEzUsbDriver(std::shared_ptr<EzUsbDriver> driver) {
  DeviceLink().Driver = std::move(driver);
}

EzUsbDriver& SelectedEzUsbDriver() {
  static NoEzUsbDriver none;
  EzUsbDriver* selected = DeviceLink().Driver.get();
  return selected ? *selected : none;
}
