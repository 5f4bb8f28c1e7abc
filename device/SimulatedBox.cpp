/*
 * Plays the box in memory. The requests pass through Reach, which decides whether the box is there
 * and willing, runs the request's lambda on the simulated state, and records the outcome in the
 * log and the last error. Writes and downloads share WriteMemory, where the reset register starts
 * and stops the simulated 8051. While it runs, a read that touches the channel readings first has
 * them computed from the time since release, whatever was downloaded.
 */
#include "SimulatedBox.h"

#include <algorithm>
#include <utility>

namespace {

// Whether [address, address + length) lies inside the controller's 64 KiB.
constexpr bool InsideMemory(std::uint32_t address, std::size_t length) {
  // The address is widened to 32 bits, so the sum does not wrap at 16: one byte at 0xFFFF ends at
  // 0x10000 and fits, two do not.
  return address + length <= SimulatedBox::MemorySize;
}

constexpr std::uint16_t ReadingsEnd = ChannelReadingsAddress + ChannelReadingsLength;

}  // namespace

SimulatedBox::SimulatedBox(Clock clock) : clock_(std::move(clock)) {
  SetIds(DefaultVendorId, DefaultProductId);
}

SimulatedBox::Clock SimulatedBox::SteadyClock() {
  return [] { return std::chrono::steady_clock::now().time_since_epoch(); };
}

void SimulatedBox::SetIds(std::uint16_t vendorId, std::uint16_t productId) {
  // USB 1.1, vendor-specific class, 64-byte control endpoint, one configuration, no strings.
  descriptor_ = {0x12, 0x01, 0x10, 0x01, 0xFF, 0xFF, 0xFF, 0x40, 0, 0, 0, 0, 0x01, 0x00, 0, 0, 0, 0x01};
  // Ids are stored low byte first: 0x0547 becomes 0x47, 0x05.
  descriptor_[8] = static_cast<std::uint8_t>(vendorId & 0xFF);
  descriptor_[9] = static_cast<std::uint8_t>(vendorId >> 8);
  descriptor_[10] = static_cast<std::uint8_t>(productId & 0xFF);
  descriptor_[11] = static_cast<std::uint8_t>(productId >> 8);
}

void SimulatedBox::Attach() {
  // Attaching twice must not clear the memory of a running box or count as a new arrival.
  if (attached_) return;
  attached_ = true;
  ++attaches_;
  memory_.fill(0);
  memory_[CpuResetRegister] = 1;
  running_ = false;
}

void SimulatedBox::Detach() {
  attached_ = false;
  running_ = false;
}

void SimulatedBox::SetRequestFails(RequestKind kind, bool fails) {
  if (fails) {
    failingKinds_.insert(kind);
  } else {
    failingKinds_.erase(kind);
  }
}

BoxStatus SimulatedBox::Reach(Request request, const std::function<bool()>& answer) {
  if (!attached_ || unreachable_) return BoxFailure::NoBox;
  // A box that replaced one seen before waits for a descriptor request to see it.
  const bool unseen = seenArrivals_ != 0 && seenArrivals_ != attaches_;
  const bool seeing = request.kind == RequestKind::Descriptor || request.kind == RequestKind::LastError;
  BoxStatus status = BoxDone{};
  // After a first box was seen, seenArrivals_ is 1; plugging in again makes attaches_ 2, and reads
  // and writes get NoBox until Descriptor sets seenArrivals_ to 2. The very first box does not
  // wait, since seenArrivals_ is still 0.
  if (unseen && !seeing) {
    status = BoxFailure::NoBox;
  } else if (failingKinds_.contains(request.kind) || !answer()) {
    // A kind set to fail is refused before its lambda runs, so memory stays unchanged and a failed
    // descriptor request does not mark the box as seen.
    status = BoxFailure::NotAnswered;
  }
  request.answered = status.Ok();
  // A failed LastError request must not overwrite the very error it asks for.
  if (!request.answered && request.kind != RequestKind::LastError) lastError_ = TransferError;
  if (log_.size() == RequestLogCapacity) log_.pop_front();
  log_.push_back(std::move(request));
  return status;
}

BoxResult<TDeviceDescriptor> SimulatedBox::Descriptor() {
  const BoxStatus status = Reach({.kind = RequestKind::Descriptor, .bytes = {}}, [this] {
    seenArrivals_ = attaches_;
    return true;
  });
  if (!status) return status.Failure();
  return descriptor_;
}

BoxStatus SimulatedBox::WriteByte(std::uint16_t address, std::uint8_t value) {
  return Reach({.kind = RequestKind::WriteByte, .address = address, .length = 1, .bytes = {value}}, [&] {
    WriteMemory(address, value);
    return true;
  });
}

BoxStatus SimulatedBox::ReadMemory(std::uint16_t address, std::span<std::uint8_t> bytes) {
  return Reach({.kind = RequestKind::ReadMemory, .address = address, .length = bytes.size(), .bytes = {}},
               [&] {
                 if (!InsideMemory(address, bytes.size())) return false;
                 // Both ranges exclude their end, so a read that stops right at
                 // ChannelReadingsAddress does not refresh. The test matters because each refresh
                 // also advances the noise.
                 if (running_ && address < ReadingsEnd && address + bytes.size() > ChannelReadingsAddress)
                   RefreshReadings();
                 std::copy_n(memory_.begin() + address, bytes.size(), bytes.begin());
                 return true;
               });
}

BoxStatus SimulatedBox::Download(std::uint16_t address, std::span<const std::uint8_t> image) {
  Request request{.kind = RequestKind::Download,
                  .address = address,
                  .length = image.size(),
                  .bytes = std::vector<std::uint8_t>(image.begin(), image.end())};
  return Reach(std::move(request), [&] {
    if (!InsideMemory(address, image.size())) return false;
    // Byte by byte through WriteMemory, so an image that covers the reset register holds or
    // releases the 8051 as a single write would.
    for (std::size_t i = 0; i < image.size(); ++i)
      WriteMemory(static_cast<std::uint16_t>(address + i), image[i]);
    return true;
  });
}

BoxResult<std::int32_t> SimulatedBox::LastError() {
  const std::int32_t error = lastError_;
  const BoxStatus status = Reach({.kind = RequestKind::LastError, .bytes = {}}, [] { return true; });
  if (!status) return status.Failure();
  return error;
}

void SimulatedBox::WriteMemory(std::uint16_t address, std::uint8_t value) {
  memory_[address] = value;
  if (address != CpuResetRegister) return;
  const bool hold = (value & 1) != 0;
  if (hold) {
    running_ = false;
  } else if (!running_) {
    // Only the change from held to running restarts the signals' time; releasing a running 8051
    // again leaves it alone.
    running_ = true;
    releasedAt_ = clock_();
  }
}

void SimulatedBox::RefreshReadings() {
  const double seconds = std::chrono::duration<double>(clock_() - releasedAt_).count();
  const std::array<int, ChannelCount> counts = signals_.Counts(seconds);
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const TReadingBytes reading = PackReading(counts[k]);
    // High byte first, two bytes per channel: channel 3 (k = 2) lands at offsets 4 and 5.
    memory_[ChannelReadingsAddress + 2 * k] = reading.High;
    memory_[ChannelReadingsAddress + 2 * k + 1] = reading.Low;
  }
}
