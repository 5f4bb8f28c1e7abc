/*
 * Plays the box's side of endpoint 0. Answer logs each request, picks the behaviour due for it and
 * leaves the normal reply to AnswerMemoryRequest, which works on the memory array. The log does
 * double duty: its length decides when a behaviour set by SetBehaviour begins, and ResetWrites is
 * worked out from its entries. The public methods take the mutex or, like ResetWrites, go through
 * one that does.
 */
#include "EzUsbCoreModel.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr std::uint8_t DirectionIn = 0x80;
constexpr std::uint8_t TypeMask = 0x60;
constexpr std::uint8_t TypeVendor = 0x40;
constexpr std::uint8_t RecipientMask = 0x1F;
constexpr std::uint8_t RecipientDevice = 0x00;
constexpr std::uint8_t GetStatus = 0x00;

constexpr EzUsbCoreModel::Completion Stalled{-EPIPE, 0};

}  // namespace

std::optional<EzUsbCoreModel::Completion> EzUsbCoreModel::Answer(const ControlSetup& setup,
                                                                 std::uint8_t* data) {
  std::lock_guard lock(mutex_);
  // Read before the request is logged, so the size is this request's own index. With 5 logged,
  // SetBehaviour(Stall, 2) sets behaviourFrom_ to 7: requests 5 and 6 are answered, 7 is stalled.
  const Behaviour behaviour = requests_.size() >= behaviourFrom_ ? behaviour_ : Behaviour::Answer;
  Request& seen = requests_.emplace_back(Request{setup, {}});
  // The bytes of a write are kept even if it is then stalled or ignored; performed tells the
  // difference.
  if (!(setup.requestType & DirectionIn)) seen.written.assign(data, data + setup.length);

  switch (behaviour) {
    case Behaviour::Answer: {
      const Completion completion = AnswerMemoryRequest(setup, data);
      seen.performed = completion.status == 0;
      return completion;
    }
    case Behaviour::Short: {
      Completion completion = AnswerMemoryRequest(setup, data);
      seen.performed = completion.status == 0;
      // Only the count is halved, 32 to 16; the whole read has already been copied into data.
      if (setup.requestType & DirectionIn) completion.transferred /= 2;
      return completion;
    }
    case Behaviour::Stall: return Stalled;
    case Behaviour::Ignore: return std::nullopt;
  }
  return Stalled;
}

// The caller holds mutex_, and data has room for setup.length bytes.
EzUsbCoreModel::Completion EzUsbCoreModel::AnswerMemoryRequest(const ControlSetup& setup,
                                                               std::uint8_t* data) {
  // The core answers the standard GET_STATUS itself: bus-powered, no remote wake-up.
  if (setup.requestType == (DirectionIn | RecipientDevice) && setup.request == GetStatus &&
      setup.length == 2) {
    data[0] = data[1] = 0;
    return {0, 2};
  }
  const bool vendorToDevice =
      (setup.requestType & TypeMask) == TypeVendor && (setup.requestType & RecipientMask) == RecipientDevice;
  // The range may end exactly at the top of memory: value 0xFFFF with length 1 passes, with length
  // 2 it is stalled whole, with nothing copied.
  if (!vendorToDevice || setup.request != MemoryRequest || setup.index != 0 ||
      setup.value + std::size_t{setup.length} > MemorySize)
    return Stalled;
  const auto place = memory_.begin() + setup.value;
  if (setup.requestType & DirectionIn) {
    std::copy_n(place, setup.length, data);
  } else {
    std::copy_n(data, setup.length, place);
  }
  return {0, setup.length};
}

// Counts from the requests logged so far. Until the count is reached the core answers normally,
// even if another behaviour was in force before.
void EzUsbCoreModel::SetBehaviour(Behaviour behaviour, std::size_t afterRequests) {
  std::lock_guard lock(mutex_);
  behaviour_ = behaviour;
  behaviourFrom_ = requests_.size() + afterRequests;
}

// Bytes past the end of memory are dropped: 32 bytes at 0xFFF0 store 16. Nothing is logged, so
// tests can prepare memory without disturbing their request counts.
void EzUsbCoreModel::Poke(std::uint16_t address, const std::vector<std::uint8_t>& bytes) {
  std::lock_guard lock(mutex_);
  std::copy_n(bytes.begin(), std::min(bytes.size(), MemorySize - address), memory_.begin() + address);
}

std::vector<std::uint8_t> EzUsbCoreModel::Peek(std::uint16_t address, std::size_t length) const {
  std::lock_guard lock(mutex_);
  const auto begin = memory_.begin() + address;
  return {begin, begin + static_cast<std::ptrdiff_t>(std::min(length, MemorySize - address))};
}

std::vector<EzUsbCoreModel::Request> EzUsbCoreModel::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Works on the copy from Requests(), since mutex_ is not recursive and must not be held here. A
// write may cover the register from a lower address: 256 bytes from 0x7F00 hold its value at index
// 0x92. Reads drop out because their written is empty.
std::vector<std::uint8_t> EzUsbCoreModel::ResetWrites() const {
  std::vector<std::uint8_t> values;
  for (const Request& request : Requests()) {
    const std::size_t start = request.setup.value;
    if (request.performed && start <= ResetRegister && ResetRegister < start + request.written.size())
      values.push_back(request.written[ResetRegister - start]);
  }
  return values;
}
