#pragma once
// What the program and the box's EZ-USB core agree on: the memory access request, the device
// descriptor, the places in the controller's memory that matter, and how a reading lies in the
// channel block.

#include <array>
#include <cstddef>
#include <cstdint>

#include "Readings.h"

// The EZ-USB core's own memory access request (firmware load): a vendor request to the device with
// wValue the start address and wIndex 0, host to box for a write and box to host for a read.
inline constexpr std::uint8_t EzUsbMemoryRequest = 0xA0;
// The core takes at most this many bytes in one memory write.
inline constexpr std::uint16_t MemoryWriteChunkLength = 1023;

// The standard USB device descriptor; the vendor id lies in bytes 8 and 9, low byte first.
inline constexpr std::size_t DeviceDescriptorLength = 18;
using TDeviceDescriptor = std::array<std::uint8_t, DeviceDescriptorLength>;
constexpr std::uint16_t DescriptorVendorId(const TDeviceDescriptor& descriptor) {
  return static_cast<std::uint16_t>(descriptor[8] | (descriptor[9] << 8));
}

// Places in the controller's memory.
inline constexpr std::uint16_t FirmwareStartAddress = 0x0000;
inline constexpr std::uint16_t ChannelBlockAddress = 0x01F0;
inline constexpr std::uint16_t ChannelBlockLength = 32;
inline constexpr std::uint16_t ChannelReadingsAddress = 0x0200;  // eight H/L pairs, channel 1 first
inline constexpr std::uint16_t CpuResetRegister = 0x7F92;        // 1 holds the 8051 in reset, 0 lets it run
inline constexpr std::uint16_t ChannelReadingsLength = 2 * ChannelCount;
inline constexpr std::uint32_t ControllerMemorySize = 0x10000;

// One reading as the converter firmware stores it: the upper eight of its twelve bits in H, the
// lower four in L.
struct TReadingBytes {
  std::uint8_t High = 0;
  std::uint8_t Low = 0;
};
constexpr TReadingBytes PackReading(std::int32_t counts) {
  return {static_cast<std::uint8_t>((counts >> 4) & 0xFF), static_cast<std::uint8_t>(counts & 0x0F)};
}
// 16 H + L, both taken as unsigned; L is added whole, not masked to four bits, so a pair that no
// firmware wrote can reach 4335.
constexpr std::int32_t UnpackReading(std::uint8_t high, std::uint8_t low) {
  return 16 * high + low;
}

// The eight readings from a channel block, channel 1 first; the block's first half is not used.
using TChannelBlock = std::array<std::uint8_t, ChannelBlockLength>;
constexpr TChannelValues DecodeChannelBlock(const TChannelBlock& block) {
  constexpr std::size_t first = ChannelReadingsAddress - ChannelBlockAddress;
  TChannelValues values{};
  for (std::size_t k = 0; k < values.size(); ++k)
    values[k] = UnpackReading(block[first + 2 * k], block[first + 2 * k + 1]);
  return values;
}
static_assert(ChannelReadingsAddress - ChannelBlockAddress + ChannelReadingsLength == ChannelBlockLength);
static_assert(UnpackReading(PackReading(FullScaleCount).High, PackReading(FullScaleCount).Low) ==
              FullScaleCount);
