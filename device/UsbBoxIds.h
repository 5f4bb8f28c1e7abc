#pragma once
// Which USB vendor/product ids the libusb driver takes for the box.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct UsbId {
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  friend bool operator==(const UsbId&, const UsbId&) = default;
};

// Names the id of a box other than the default ones, as "vvvv:pppp" in hexadecimal.
inline constexpr char UsbIdEnvironmentVariable[] = "MORLU812_USB_ID";

// The EZ-USB cores whose 8051 reset register sits at 0x7F92, as they enumerate before any firmware
// runs: the AN21xx family and the FX family. FX2 parts keep the register elsewhere and are left out.
std::vector<UsbId> DefaultBoxIds();

// "vvvv:pppp", exactly four hexadecimal digits on each side; nothing else.
std::optional<UsbId> ParseUsbId(std::string_view text);

// The id the environment names, else DefaultBoxIds(). A value that does not parse is reported on
// standard error and ignored.
std::vector<UsbId> BoxIdsFromEnvironment();
