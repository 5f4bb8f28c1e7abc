#pragma once
// How long the box's converter gets after a firmware download before its readings count. The firmware
// converts the eight channels continuously, a round taking well under a millisecond; the rest is the
// 8051's start and the host's scheduling.

#include <chrono>

inline constexpr std::chrono::milliseconds kFirmwareSettleTime{200};
