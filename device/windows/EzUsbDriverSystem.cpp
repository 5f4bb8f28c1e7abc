#include <windows.h>

#include "../DriverBox.h"

namespace {

class WindowsEzUsbDriver : public EzUsbDriver {
 public:
  std::optional<std::uint32_t> Request(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength,
                                       std::uint8_t* out, std::uint32_t outLength) override {
    // No handle is held from one request to the next: a box unplugged between two requests is a
    // failed open, not a stale handle.
    const HANDLE device =
        ::CreateFileA(EzUsbDevicePath, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    opened_ = device != INVALID_HANDLE_VALUE;
    if (!opened_) return std::nullopt;
    DWORD returned = 0;
    const BOOL done = ::DeviceIoControl(device, code, const_cast<std::uint8_t*>(in), inLength, out, outLength,
                                        &returned, nullptr);
    ::CloseHandle(device);
    if (!done) return std::nullopt;
    return returned;
  }
  bool Opened() const override { return opened_; }

 private:
  bool opened_ = false;
};

}  // namespace

std::unique_ptr<EzUsbDriver> MakeWindowsEzUsbDriver() {
  return std::make_unique<WindowsEzUsbDriver>();
}
