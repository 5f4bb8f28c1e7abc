#pragma once
// A box without hardware: an EZ-USB core in memory that answers the driver's four requests as the
// real driver does, with converter firmware that works from the first release of the 8051 on.
// It can be attached and detached, fail on demand, and keeps a log of the requests it saw.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "EzUsbDriver.h"
#include "EzUsbProtocol.h"
#include "SimulatedSignals.h"

class SimulatedBox final : public EzUsbDriver {
 public:
  // Monotonic time; the signals' t is measured on it.
  using Clock = std::function<std::chrono::nanoseconds()>;

  // One request as the box saw it.
  struct Request {
    std::uint32_t code = 0;
    std::vector<std::uint8_t> record;  // the input buffer's bytes
    std::uint32_t outLength = 0;
    bool outPresent = false;  // whether a second buffer was passed at all
    bool answered = false;    // whether the box carried it out
  };

  static constexpr std::size_t MemorySize = ControllerMemorySize;
  // The oldest entries give way beyond this, so a long simulated session does not grow without bound.
  static constexpr std::size_t RequestLogCapacity = 4096;
  // The last error a failed transfer leaves behind: an input/output error.
  static constexpr std::int32_t TransferError = -1;
  // An unprogrammed EZ-USB core.
  static constexpr std::uint16_t DefaultVendorId = 0x0547;
  static constexpr std::uint16_t DefaultProductId = 0x2131;

  explicit SimulatedBox(Clock clock = SteadyClock());

  // Plugging in powers the box up: memory cleared, the 8051 held in reset. Like the libusb driver,
  // a box plugged in again after one was seen answers nothing but the descriptor and the last error
  // until a descriptor request has seen it, so that it is never read before the presence test has
  // given it its firmware.
  void Attach();
  void Detach();
  bool Attached() const { return attached_; }

  // Failures on demand.
  void SetOpenFails(bool fails) { openFails_ = fails; }
  void SetRequestFails(std::uint32_t code, bool fails);
  void SetLastError(std::int32_t error) { lastError_ = error; }

  void SetIds(std::uint16_t vendorId, std::uint16_t productId);

  const std::deque<Request>& RequestLog() const { return log_; }
  void ClearRequestLog() { log_.clear(); }
  int Opens() const { return opens_; }
  int Closes() const { return closes_; }

  const std::array<std::uint8_t, MemorySize>& Memory() const { return memory_; }
  // Whether the 8051 has been released from reset since the box was powered up or last held.
  bool CpuRunning() const { return running_; }

  EzUsbHandle Open(const std::string& path) override;
  bool Control(EzUsbHandle handle, std::uint32_t code, const void* in, std::uint32_t inLength, void* out,
               std::uint32_t outLength, std::uint32_t* returned) override;
  void Close(EzUsbHandle handle) override;
  std::uint64_t Arrivals() const override { return seenArrivals_; }

  static Clock SteadyClock();

 private:
  bool Answer(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
              std::uint32_t outLength, std::uint32_t* returned);
  bool AnswerDescriptor(std::uint8_t* out, std::uint32_t outLength, std::uint32_t* returned) const;
  bool AnswerVendorRequest(const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                           std::uint32_t outLength, std::uint32_t* returned);
  bool AnswerDownload(const std::uint8_t* in, std::uint32_t inLength, const std::uint8_t* image,
                      std::uint32_t imageLength, std::uint32_t* returned);
  bool AnswerLastError(std::uint8_t* out, std::uint32_t outLength, std::uint32_t* returned) const;

  void WriteMemory(std::uint16_t address, std::uint8_t value);
  void RefreshReadings();

  Clock clock_;
  SimulatedSignals signals_;
  std::array<std::uint8_t, MemorySize> memory_{};
  TDeviceDescriptor descriptor_{};
  bool attached_ = false;
  std::uint64_t attaches_ = 0;
  std::uint64_t seenArrivals_ = 0;  // attaches_ as the last descriptor request saw it
  bool running_ = false;
  std::chrono::nanoseconds releasedAt_{};

  bool openFails_ = false;
  std::set<std::uint32_t> failingCodes_;
  std::int32_t lastError_ = 0;

  std::set<EzUsbHandle> openHandles_;
  EzUsbHandle nextHandle_ = 1;
  int opens_ = 0;
  int closes_ = 0;
  std::deque<Request> log_;
};
