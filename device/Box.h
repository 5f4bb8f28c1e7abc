#pragma once
// The acquisition box as the program reaches it: an EZ-USB core whose memory can be written and read,
// with its device descriptor and the outcome of its last transfer. The libusb box (real boxes) and the
// simulated box implement it; BoxLink builds the firmware download and the readings on it.

#include <cstdint>
#include <span>

#include "BoxResult.h"
#include "EzUsbProtocol.h"

class Box {
 public:
  virtual ~Box() = default;

  // The 18-byte standard device descriptor; NoBox when no box is there.
  virtual BoxResult<TDeviceDescriptor> Descriptor() = 0;
  // One byte into the controller's memory, as one memory access request.
  virtual BoxStatus WriteByte(std::uint16_t address, std::uint8_t value) = 0;
  // bytes.size() bytes of the controller's memory from address into bytes, which keeps what it held
  // unless the whole of it was answered (an answer with fewer bytes is a ShortAnswer).
  virtual BoxStatus ReadMemory(std::uint16_t address, std::span<std::uint8_t> bytes) = 0;
  // An image into the controller's memory from address on; a box's core takes it in pieces of its own
  // size, and the first piece that fails ends the download.
  virtual BoxStatus Download(std::uint16_t address, std::span<const std::uint8_t> image) = 0;
  // The outcome of the last transfer that reached for the box: 0 when it succeeded, else the box's
  // error number (the libusb box's is a negative libusb error).
  virtual BoxResult<std::int32_t> LastError() = 0;
  // How many times a box has arrived as far as this box can tell, counted when Descriptor() sees it:
  // a box unplugged and plugged in again between two presence tests counts anew, however short its
  // absence. Not a request: it reaches nothing.
  virtual std::uint64_t Arrivals() const = 0;
};
