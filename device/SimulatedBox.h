#pragma once
// A box without hardware: an EZ-USB core in memory that answers as the real box does, with converter
// firmware that works from the first release of the 8051 on. It can be attached and detached, fail on
// demand, and keeps a log of the requests that reached it.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "Box.h"
#include "EzUsbProtocol.h"
#include "SimulatedSignals.h"

class SimulatedBox final : public Box {
 public:
  // Monotonic time; the signals' t is measured on it.
  using Clock = std::function<std::chrono::nanoseconds()>;

  enum class RequestKind { Descriptor, WriteByte, ReadMemory, Download, LastError };

  // One request as the box saw it.
  struct Request {
    RequestKind kind = RequestKind::Descriptor;
    std::uint16_t address = 0;        // of a write, read or download
    std::size_t length = 0;           // bytes written, asked for or downloaded
    std::vector<std::uint8_t> bytes;  // what a write or download carried
    bool answered = false;            // whether the box carried it out
    friend bool operator==(const Request&, const Request&) = default;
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

  // Plugging in powers the box up: memory cleared, the 8051 held in reset. Like the libusb box, a box
  // plugged in again after one was seen answers nothing but the descriptor and the last error until a
  // descriptor request has seen it, so that it is never read before the presence test has given it
  // its firmware.
  void Attach();
  void Detach();
  bool Attached() const { return attached_; }

  // Failures on demand. An unreachable box is attached but cannot be opened: nothing reaches it, as
  // with no box. A failing kind of request reaches the box and is refused.
  void SetUnreachable(bool unreachable) { unreachable_ = unreachable; }
  void SetRequestFails(RequestKind kind, bool fails);
  void SetLastError(std::int32_t error) { lastError_ = error; }

  void SetIds(std::uint16_t vendorId, std::uint16_t productId);

  // The requests that reached the box, oldest first.
  const std::deque<Request>& RequestLog() const { return log_; }
  void ClearRequestLog() { log_.clear(); }

  const std::array<std::uint8_t, MemorySize>& Memory() const { return memory_; }
  // Whether the 8051 has been released from reset since the box was powered up or last held.
  bool CpuRunning() const { return running_; }

  BoxResult<TDeviceDescriptor> Descriptor() override;
  BoxStatus WriteByte(std::uint16_t address, std::uint8_t value) override;
  BoxStatus ReadMemory(std::uint16_t address, std::span<std::uint8_t> bytes) override;
  BoxStatus Download(std::uint16_t address, std::span<const std::uint8_t> image) override;
  BoxResult<std::int32_t> LastError() override;
  std::uint64_t Arrivals() const override { return seenArrivals_; }

  static Clock SteadyClock();

 private:
  // Whether a request of this kind gets through to the core: NoBox or NotAnswered when not. Logs it
  // when it reaches the box, and leaves TransferError behind when it fails there.
  BoxStatus Reach(Request request, const std::function<bool()>& answer);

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

  bool unreachable_ = false;
  std::set<RequestKind> failingKinds_;
  std::int32_t lastError_ = 0;

  std::deque<Request> log_;
};
