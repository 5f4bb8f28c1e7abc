#pragma once
// The box on the USB bus as libusb sees it: the first device with one of the box's ids, its device
// descriptor as enumerated, and control transfers on endpoint 0. The box is opened at the first
// transfer and held while it stays; a box that vanishes or is replaced is let go. Used from one thread.
//
// A box that enumerates but does not answer (crashed firmware, a flaky hub) must not freeze the window,
// which asks it fifty times a second: once a transfer has timed out the box counts as silent, and
// transfers fail at once with that timeout, until a probe made at most every ProbeIntervalMs from
// Descriptor() (the once-a-second presence step) is answered, or the box goes.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "EzUsbProtocol.h"
#include "UsbBoxIds.h"

struct libusb_context;
struct libusb_device;
struct libusb_device_handle;

class LibUsbBox {
 public:
  // A healthy full-speed box answers a control transfer within a few milliseconds; the bounds leave
  // ample room for a busy host while keeping a silent box's cost low. A transfer of more than one
  // packet of data (a firmware chunk, up to 1023 bytes) takes a few frames more.
  static constexpr unsigned RequestTimeoutMs = 100;
  static constexpr unsigned LongTransferTimeoutMs = 250;
  static constexpr std::uint16_t LongTransferLength = 64;
  static constexpr unsigned ProbeTimeoutMs = 50;
  // A little under the presence step's second, so that each step probes once whatever its timer's
  // slack, while callers that ask more often (the log, after each missed row) probe no more often.
  static constexpr unsigned ProbeIntervalMs = 900;

  // Hints for the user (how to get permission to open the box) go to hints, once.
  LibUsbBox(libusb_context* context, std::vector<UsbId> ids, std::ostream& hints);
  ~LibUsbBox();
  LibUsbBox(const LibUsbBox&) = delete;
  LibUsbBox& operator=(const LibUsbBox&) = delete;

  // The device descriptor the box gave at enumeration, byte for byte; nothing when no box is there.
  // Needs no access to the box and does not count as a transfer, except for the probe of a silent box.
  // Notes each arrival: a device on the bus other than the one the last call saw.
  std::optional<TDeviceDescriptor> Descriptor();

  // The arrivals Descriptor() has seen. A box unplugged and plugged in again enumerates as a new
  // device, so it counts anew however short its absence. Until Descriptor() has seen such a box,
  // transfers do not reach it (they fail as with no box): the presence test is to give it its
  // firmware before anyone reads it.
  std::uint64_t Arrivals() const { return arrivals_; }

  // One control transfer on endpoint 0 with a bounded timeout: the bytes transferred, or a negative
  // libusb error (LIBUSB_ERROR_TIMEOUT at once while the box is silent). Data is read from for a
  // host-to-device request and written to otherwise.
  int ControlTransfer(std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
                      std::uint16_t index, std::uint8_t* data, std::uint16_t length);

  // The outcome of the last transfer that reached for the box: 0 when it succeeded, else its libusb
  // error, including an open that failed. Requests made while no box is there leave it alone.
  int LastError() const { return lastError_; }

 private:
  enum class OpenOutcome { Opened, NoBox, Failed };

  libusb_device* FindBox() const;  // referenced; null when none
  OpenOutcome OpenBox();
  void ReleaseBox();
  void HintNoPermission(libusb_device* box);
  void Probe();

  libusb_context* context_;
  std::vector<UsbId> ids_;
  std::ostream& hints_;
  libusb_device* seen_ = nullptr;  // referenced: the box the last Descriptor() call saw
  std::uint64_t arrivals_ = 0;
  libusb_device_handle* handle_ = nullptr;
  bool interfaceClaimed_ = false;
  int lastError_ = 0;
  bool hinted_ = false;
  bool silent_ = false;
  std::chrono::steady_clock::time_point lastProbe_;
};
