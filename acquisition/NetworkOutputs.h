#pragma once
// The network outputs a log was asked for (--mqtt, --influx), fed as one sink of its rows.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LogSettings.h"
#include "NetworkOutput.h"

class NetworkOutputs : public RowSink {
 public:
  // The last flush at the end takes at most this long, all outputs together.
  static constexpr std::chrono::seconds kFinishLimit = NetworkOutput::kFinishLimit;

  NetworkOutputs(const NetworkSettings& settings, const NetworkRowShape& shape, NetworkOutput::Say say,
                 std::size_t queueRows = NetworkOutput::kDefaultQueueRows);
  ~NetworkOutputs() override;

  // Reaches each server; returns the first failure, naming its option, or an empty string.
  std::string Start();
  // Told when an output cannot go on at all; see NetworkOutput::SetFailure.
  void SetFailure(const NetworkOutput::Say& failed);
  bool Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
            const TChannelValues& values) override;
  // The last flush of all outputs at once, within kFinishLimit.
  void End() override;
  std::vector<std::string> Summaries() const;

 private:
  std::vector<std::unique_ptr<NetworkOutput>> outputs_;
  std::string error_;  // a URL that does not parse: checked on the command line already
};
