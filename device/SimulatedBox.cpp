#include "SimulatedBox.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Whether [address, address + length) lies inside the controller's 64 KiB.
constexpr bool InsideMemory(std::uint32_t address, std::uint32_t length) {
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
  descriptor_[8] = static_cast<std::uint8_t>(vendorId & 0xFF);
  descriptor_[9] = static_cast<std::uint8_t>(vendorId >> 8);
  descriptor_[10] = static_cast<std::uint8_t>(productId & 0xFF);
  descriptor_[11] = static_cast<std::uint8_t>(productId >> 8);
}

void SimulatedBox::Attach() {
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
  // Handles opened before the removal stay valid to close but reach nothing.
  openHandles_.clear();
}

void SimulatedBox::SetRequestFails(std::uint32_t code, bool fails) {
  if (fails) {
    failingCodes_.insert(code);
  } else {
    failingCodes_.erase(code);
  }
}

EzUsbHandle SimulatedBox::Open(const std::string& path) {
  if (!attached_ || openFails_ || path != EzUsbDevicePath) return InvalidEzUsbHandle;
  ++opens_;
  const EzUsbHandle handle = nextHandle_++;
  openHandles_.insert(handle);
  return handle;
}

void SimulatedBox::Close(EzUsbHandle handle) {
  if (handle == InvalidEzUsbHandle) return;
  ++closes_;
  openHandles_.erase(handle);
}

bool SimulatedBox::Control(EzUsbHandle handle, std::uint32_t code, const void* in, std::uint32_t inLength,
                           void* out, std::uint32_t outLength, std::uint32_t* returned) {
  const auto* inBytes = static_cast<const std::uint8_t*>(in);
  Request seen;
  seen.code = code;
  if (inBytes) seen.record.assign(inBytes, inBytes + inLength);
  seen.outLength = outLength;
  seen.outPresent = out != nullptr;

  if (returned) *returned = 0;
  // A box that replaced one seen before waits for a descriptor request to see it.
  const bool unseen = seenArrivals_ != 0 && seenArrivals_ != attaches_;
  const bool reachable = attached_ && openHandles_.contains(handle) && !failingCodes_.contains(code) &&
                         (!unseen || code == IoctlGetDescriptor || code == IoctlGetLastError);
  if (reachable && code == IoctlGetDescriptor) seenArrivals_ = attaches_;
  seen.answered = reachable && Answer(code, inBytes, in ? inLength : 0, static_cast<std::uint8_t*>(out),
                                      out ? outLength : 0, returned);
  if (!seen.answered && code != IoctlGetLastError) lastError_ = TransferError;

  if (log_.size() == RequestLogCapacity) log_.pop_front();
  log_.push_back(std::move(seen));
  return log_.back().answered;
}

bool SimulatedBox::Answer(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength,
                          std::uint8_t* out, std::uint32_t outLength, std::uint32_t* returned) {
  switch (code) {
    case IoctlGetDescriptor: return AnswerDescriptor(out, outLength, returned);
    case IoctlVendorRequest: return AnswerVendorRequest(in, inLength, out, outLength, returned);
    case IoctlDownload: return AnswerDownload(in, inLength, out, outLength, returned);
    case IoctlGetLastError: return AnswerLastError(out, outLength, returned);
    default: return false;
  }
}

bool SimulatedBox::AnswerDescriptor(std::uint8_t* out, std::uint32_t outLength,
                                    std::uint32_t* returned) const {
  if (outLength < descriptor_.size()) return false;
  std::memcpy(out, descriptor_.data(), descriptor_.size());
  if (returned) *returned = static_cast<std::uint32_t>(descriptor_.size());
  return true;
}

bool SimulatedBox::AnswerVendorRequest(const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                                       std::uint32_t outLength, std::uint32_t* returned) {
  const std::optional<TVendorRequest> request = ParseVendorRequest(in, inLength);
  if (!request) return false;
  const std::uint16_t address = request->Value;
  const std::uint16_t length = request->Length;
  // Without firmware of its own the core answers nothing but its memory access request.
  if (request->Request != EzUsbMemoryRequest || !InsideMemory(address, length)) return false;

  if (request->Direction == DirectionHostToBox) {
    // A write carries its one byte in the record.
    if (length > 1) return false;
    if (length == 1) WriteMemory(address, request->Data);
    return true;
  }
  if (request->Direction != DirectionBoxToHost || outLength < length) return false;
  if (running_ && address < ReadingsEnd && address + length > ChannelReadingsAddress) RefreshReadings();
  if (length > 0) std::memcpy(out, memory_.data() + address, length);
  if (returned) *returned = length;
  return true;
}

bool SimulatedBox::AnswerDownload(const std::uint8_t* in, std::uint32_t inLength, const std::uint8_t* image,
                                  std::uint32_t imageLength, std::uint32_t* returned) {
  const std::optional<TDownloadRecord> record = ParseDownloadRecord(in, inLength);
  if (!record) return false;
  const std::uint16_t start = record->Address;
  if (!InsideMemory(start, imageLength)) return false;
  for (std::uint32_t i = 0; i < imageLength; ++i)
    WriteMemory(static_cast<std::uint16_t>(start + i), image[i]);
  if (returned) *returned = imageLength;
  return true;
}

bool SimulatedBox::AnswerLastError(std::uint8_t* out, std::uint32_t outLength,
                                   std::uint32_t* returned) const {
  if (outLength < sizeof lastError_) return false;
  std::memcpy(out, &lastError_, sizeof lastError_);
  if (returned) *returned = sizeof lastError_;
  return true;
}

void SimulatedBox::WriteMemory(std::uint16_t address, std::uint8_t value) {
  memory_[address] = value;
  if (address != CpuResetRegister) return;
  const bool hold = (value & 1) != 0;
  if (hold) {
    running_ = false;
  } else if (!running_) {
    running_ = true;
    releasedAt_ = clock_();
  }
}

void SimulatedBox::RefreshReadings() {
  const double seconds = std::chrono::duration<double>(clock_() - releasedAt_).count();
  const std::array<int, ChannelCount> counts = signals_.Counts(seconds);
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const TReadingBytes reading = PackReading(counts[k]);
    memory_[ChannelReadingsAddress + 2 * k] = reading.High;
    memory_[ChannelReadingsAddress + 2 * k + 1] = reading.Low;
  }
}
