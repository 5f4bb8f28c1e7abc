#pragma once
// The device link: every conversation with the acquisition box.

#include <cstdint>

// A driver control code in the classic CTL_CODE layout.
constexpr std::uint32_t MakeControlCode(std::uint32_t deviceType, std::uint32_t function, std::uint32_t method,
                                        std::uint32_t access) {
  return (deviceType << 16) | (access << 14) | (function << 2) | method;
}
