#pragma once
// The network outputs a log was asked for (--mqtt, --influx), offered each row it writes.

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "LogSettings.h"
#include "NetworkOutput.h"

class NetworkOutputs {
 public:
  // The last flush at the end takes at most this long, all outputs together.
  static constexpr std::chrono::seconds kFinishLimit{2};

  NetworkOutputs(const NetworkSettings& settings, const NetworkRowShape& shape, NetworkOutput::Say say,
                 std::size_t queueRows = NetworkOutput::kDefaultQueueRows);
  ~NetworkOutputs();

  // Reaches each server; returns the first failure, naming its option, or an empty string.
  std::string Start();
  // Told when an output cannot go on at all; see NetworkOutput::SetFailure.
  void SetFailure(const NetworkOutput::Say& failed);
  void Offer(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
             std::span<const std::int32_t> counts);
  // The last flush of all outputs at once, within kFinishLimit.
  void Finish();
  std::vector<std::string> Summaries() const;

 private:
  std::vector<std::unique_ptr<NetworkOutput>> outputs_;
  std::string error_;  // a URL that does not parse: checked on the command line already
};
