#pragma once
// The box through the EZ-USB general-purpose kernel driver, as lab PCs with that driver installed
// reach it: the device "\\.\ezusb-0" and four DeviceIoControl codes, every request standing alone
// (open, one request, close). The driver's calls sit behind EzUsbDriver, so the records it is given
// can be checked byte for byte; WindowsEzUsbDriver (Windows only) makes the real calls.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "Box.h"

// The Windows CTL_CODE layout.
constexpr std::uint32_t MakeControlCode(std::uint32_t deviceType, std::uint32_t function,
                                        std::uint32_t method, std::uint32_t access) {
  return (deviceType << 16) | (access << 14) | (function << 2) | method;
}
inline constexpr std::uint32_t kFileDeviceUnknown = 0x22;
inline constexpr std::uint32_t IoctlGetDescriptor = MakeControlCode(kFileDeviceUnknown, 0x801, 0, 0);
inline constexpr std::uint32_t IoctlVendorRequest = MakeControlCode(kFileDeviceUnknown, 0x805, 0, 0);
inline constexpr std::uint32_t IoctlGetLastError = MakeControlCode(kFileDeviceUnknown, 0x817, 0, 0);
inline constexpr std::uint32_t IoctlDownload =
    MakeControlCode(kFileDeviceUnknown, 0x81B, 1, 0);  // METHOD_IN_DIRECT
static_assert(IoctlGetDescriptor == 0x00222004 && IoctlVendorRequest == 0x00222014);
static_assert(IoctlGetLastError == 0x0022205C && IoctlDownload == 0x0022206D);

inline constexpr char EzUsbDevicePath[] = "\\\\.\\ezusb-0";

// The vendor request record, 10 bytes, little-endian: request, filler, value (address), index,
// length, direction (0 host to box, 1 box to host), the data byte of a one-byte write.
using TVendorRequest = std::array<std::uint8_t, 10>;
TVendorRequest VendorRequestRecord(std::uint16_t address, std::uint16_t length, bool read, std::uint8_t data);
// The download record, 2 bytes: the start address, little-endian.
using TDownloadRecord = std::array<std::uint8_t, 2>;

class EzUsbDriver {
 public:
  virtual ~EzUsbDriver() = default;
  // Opens the driver's device, issues one DeviceIoControl with the two buffers (either may be null
  // with length 0) and closes it again: the byte count the driver returned, or nothing when the open
  // or the request failed. With METHOD_IN_DIRECT the second buffer carries data to the driver.
  virtual std::optional<std::uint32_t> Request(std::uint32_t code, const std::uint8_t* in,
                                               std::uint32_t inLength, std::uint8_t* out,
                                               std::uint32_t outLength) = 0;
  // Whether the device could be opened at all in the last request (false: no box, or no driver).
  virtual bool Opened() const = 0;
};

// The real driver on Windows; null elsewhere.
std::unique_ptr<EzUsbDriver> MakeWindowsEzUsbDriver();

class DriverBox : public Box {
 public:
  explicit DriverBox(std::unique_ptr<EzUsbDriver> driver);

  BoxResult<TDeviceDescriptor> Descriptor() override;
  BoxStatus WriteByte(std::uint16_t address, std::uint8_t value) override;
  BoxStatus ReadMemory(std::uint16_t address, std::span<std::uint8_t> bytes) override;
  BoxStatus Download(std::uint16_t address, std::span<const std::uint8_t> image) override;
  BoxResult<std::int32_t> LastError() override;
  std::uint64_t Arrivals() const override { return arrivals_; }

 private:
  BoxFailure FailureOfLastRequest() const;

  std::unique_ptr<EzUsbDriver> driver_;
  bool present_ = false;
  std::uint64_t arrivals_ = 0;
};
