#include "EzUsbDriverSelection.h"

#include <utility>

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

std::shared_ptr<EzUsbDriver>& SelectedDriverSlot() {
  static std::shared_ptr<EzUsbDriver> selected;
  return selected;
}

}  // namespace

void SetEzUsbDriver(std::shared_ptr<EzUsbDriver> driver) {
  SelectedDriverSlot() = std::move(driver);
}

EzUsbDriver& SelectedEzUsbDriver() {
  static NoEzUsbDriver none;
  EzUsbDriver* selected = SelectedDriverSlot().get();
  return selected ? *selected : none;
}
