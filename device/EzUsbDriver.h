#pragma once
// The driver port: what stands where the EZ-USB kernel driver stood. The device link opens it by
// path, performs one synchronous control request and closes it again, once per operation.

#include <cstdint>
#include <string>

using EzUsbHandle = std::intptr_t;
constexpr EzUsbHandle InvalidEzUsbHandle = -1;

class EzUsbDriver {
 public:
  virtual ~EzUsbDriver() = default;

  // A handle for the device at path, or InvalidEzUsbHandle when there is none.
  virtual EzUsbHandle Open(const std::string& path) = 0;
  // One request with its input and output buffers (either may be null with length 0). Returns
  // whether the driver carried it out; *returned receives the number of bytes placed in out.
  virtual bool Control(EzUsbHandle handle, std::uint32_t code, const void* in, std::uint32_t inLength,
                       void* out, std::uint32_t outLength, std::uint32_t* returned) = 0;
  virtual void Close(EzUsbHandle handle) = 0;

  // How many times a box has arrived as far as the driver can tell, counted when a descriptor
  // request sees it: a box unplugged and plugged in again between two presence tests counts anew,
  // however short its absence. Not a request: it reaches nothing. 0 from a driver that cannot tell.
  virtual std::uint64_t Arrivals() const { return 0; }
};
