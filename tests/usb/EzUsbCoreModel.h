#pragma once
// The core of an EZ-USB box before any firmware runs, as it answers control requests on endpoint 0:
// 64 KiB of memory behind the 0xA0 vendor request, the 8051 reset register among it, and the standard
// GET_STATUS. Everything else is stalled. Requests arrive on umockdev's worker thread while the test looks
// on, hence the lock.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

struct ControlSetup {
  std::uint8_t requestType = 0;
  std::uint8_t request = 0;
  std::uint16_t value = 0;
  std::uint16_t index = 0;
  std::uint16_t length = 0;
};

class EzUsbCoreModel {
 public:
  static constexpr std::size_t MemorySize = 0x10000;
  static constexpr std::uint8_t MemoryRequest = 0xA0;
  static constexpr std::uint16_t ResetRegister = 0x7F92;

  enum class Behaviour {
    Answer,  // as the core does
    Stall,   // every request is stalled
    Ignore,  // no request is ever completed
    Short,   // as Answer, but a read ends early, after half of its bytes (a short packet)
  };

  // A request as the core saw it, with the bytes a write carried and whether it was carried out.
  struct Request {
    ControlSetup setup;
    std::vector<std::uint8_t> written;
    bool performed = false;
  };

  // One request with its data stage (setup.length bytes): the status the transfer ends with (0 or
  // -EPIPE) and the bytes moved, or nothing while the core ignores requests.
  struct Completion {
    int status = 0;
    int transferred = 0;
  };
  std::optional<Completion> Answer(const ControlSetup& setup, std::uint8_t* data);

  // The core answers the next afterRequests requests, and behaves so from then on.
  void SetBehaviour(Behaviour behaviour, std::size_t afterRequests = 0);
  void Poke(std::uint16_t address, const std::vector<std::uint8_t>& bytes);
  std::vector<std::uint8_t> Peek(std::uint16_t address, std::size_t length) const;
  std::vector<Request> Requests() const;
  // The values written to the reset register by the writes carried out, in order.
  std::vector<std::uint8_t> ResetWrites() const;

 private:
  Completion AnswerMemoryRequest(const ControlSetup& setup, std::uint8_t* data);

  mutable std::mutex mutex_;
  std::vector<std::uint8_t> memory_ = std::vector<std::uint8_t>(MemorySize);
  Behaviour behaviour_ = Behaviour::Answer;
  std::size_t behaviourFrom_ = 0;  // index of the first request that sees behaviour_
  std::vector<Request> requests_;
};
