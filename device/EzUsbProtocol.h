#pragma once
// What the device link and the driver beneath it agree on: the device path, the four control codes,
// the request records as they lie in memory with the one place that builds and reads them, the
// places in the controller's memory that matter, and how a reading lies in the channel block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "Readings.h"

// The path under which the driver offers the first EZ-USB box.
inline constexpr char EzUsbDevicePath[] = "\\\\.\\ezusb-0";

// A driver control code in the classic CTL_CODE layout.
constexpr std::uint32_t MakeControlCode(std::uint32_t deviceType, std::uint32_t function,
                                        std::uint32_t method, std::uint32_t access) {
  return (deviceType << 16) | (access << 14) | (function << 2) | method;
}

inline constexpr std::uint32_t FileDeviceUnknown = 0x22;
inline constexpr std::uint32_t MethodBuffered = 0;
inline constexpr std::uint32_t MethodInDirect = 1;
inline constexpr std::uint32_t FileAnyAccess = 0;

// No input; output: the 18-byte device descriptor.
inline constexpr std::uint32_t IoctlGetDescriptor =
    MakeControlCode(FileDeviceUnknown, 0x801, MethodBuffered, FileAnyAccess);
// Input: a TVendorRequest; output: the bytes read, or none for a write.
inline constexpr std::uint32_t IoctlVendorRequest =
    MakeControlCode(FileDeviceUnknown, 0x805, MethodBuffered, FileAnyAccess);
// No input; output: the driver's last error as a 32-bit signed value in host order.
inline constexpr std::uint32_t IoctlGetLastError =
    MakeControlCode(FileDeviceUnknown, 0x817, MethodBuffered, FileAnyAccess);
// Input: a TDownloadRecord; the second buffer carries the image to the box.
inline constexpr std::uint32_t IoctlDownload =
    MakeControlCode(FileDeviceUnknown, 0x81B, MethodInDirect, FileAnyAccess);

static_assert(IoctlGetDescriptor == 0x00222004);
static_assert(IoctlVendorRequest == 0x00222014);
static_assert(IoctlGetLastError == 0x0022205C);
static_assert(IoctlDownload == 0x0022206D);

// A 16-bit number stored low byte first, whatever the host's byte order.
struct LittleEndian16 {
  std::uint8_t Low = 0;
  std::uint8_t High = 0;

  constexpr LittleEndian16() = default;
  // Implicit on purpose: a field is set and read like the number it holds.
  constexpr LittleEndian16(std::uint16_t value)
      : Low(static_cast<std::uint8_t>(value & 0xFF)), High(static_cast<std::uint8_t>(value >> 8)) {}
  constexpr operator std::uint16_t() const { return static_cast<std::uint16_t>(Low | (High << 8)); }
};

// The EZ-USB core's own memory access request (firmware load).
inline constexpr std::uint8_t EzUsbMemoryRequest = 0xA0;
inline constexpr std::uint8_t DirectionHostToBox = 0;
inline constexpr std::uint8_t DirectionBoxToHost = 1;

// The record of IoctlVendorRequest, 10 bytes.
struct TVendorRequest {
  std::uint8_t Request = 0;
  std::uint8_t Reserved = 0;
  LittleEndian16 Value;  // start address in the controller's memory
  LittleEndian16 Index;
  LittleEndian16 Length;       // bytes to transfer
  std::uint8_t Direction = 0;  // DirectionHostToBox or DirectionBoxToHost
  std::uint8_t Data = 0;       // the byte of a one-byte write
};

// The record of IoctlDownload, 2 bytes: where the image goes in the controller's memory.
struct TDownloadRecord {
  LittleEndian16 Address;
};

static_assert(sizeof(TVendorRequest) == 10 && alignof(TVendorRequest) == 1);
static_assert(offsetof(TVendorRequest, Value) == 2 && offsetof(TVendorRequest, Index) == 4 &&
              offsetof(TVendorRequest, Length) == 6 && offsetof(TVendorRequest, Direction) == 8 &&
              offsetof(TVendorRequest, Data) == 9);
static_assert(sizeof(TDownloadRecord) == 2 && alignof(TDownloadRecord) == 1);
static_assert(std::is_trivially_copyable_v<TVendorRequest> && std::is_trivially_copyable_v<TDownloadRecord>);

// A request of the core's memory access: the whole record cleared, then its fields set.
constexpr TVendorRequest MemoryRequest(std::uint16_t address, std::uint16_t length, std::uint8_t direction,
                                       std::uint8_t data = 0) {
  TVendorRequest request{};
  request.Request = EzUsbMemoryRequest;
  request.Value = address;
  request.Index = 0;
  request.Length = length;
  request.Direction = direction;
  request.Data = data;
  return request;
}

// The records as a driver receives them: the bytes of the first buffer, or nothing when the buffer
// is missing or shorter than the record.
inline std::optional<TVendorRequest> ParseVendorRequest(const void* bytes, std::uint32_t length) {
  if (!bytes || length < sizeof(TVendorRequest)) return std::nullopt;
  TVendorRequest request;
  std::memcpy(&request, bytes, sizeof request);
  return request;
}
inline std::optional<TDownloadRecord> ParseDownloadRecord(const void* bytes, std::uint32_t length) {
  if (!bytes || length < sizeof(TDownloadRecord)) return std::nullopt;
  TDownloadRecord record;
  std::memcpy(&record, bytes, sizeof record);
  return record;
}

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
