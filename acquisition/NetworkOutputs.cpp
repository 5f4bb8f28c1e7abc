/*
 * Builds one output for each URL in the settings and passes the log's calls on to all of them. A
 * URL that cannot be read leaves its text in error_, and Start returns that before it reaches for
 * any server. Each output has a queue of its own, so one that is full takes no room from the
 * other.
 */
#include "NetworkOutputs.h"

#include <thread>

#include "InfluxOutput.h"
#include "MqttOutput.h"

NetworkOutputs::NetworkOutputs(const NetworkSettings& settings, const NetworkRowShape& shape,
                               NetworkOutput::Say say, std::size_t queueRows) {
  if (!settings.mqttUrl.empty()) {
    MqttTarget target;
    if (std::string error = ReadMqttUrl(settings.mqttUrl, target); !error.empty())
      error_ = "--mqtt: " + error;
    outputs_.push_back(std::make_unique<MqttOutput>(target, settings.mqttAuth, shape, say, queueRows));
  }
  if (!settings.influxUrl.empty()) {
    InfluxTarget target;
    if (std::string error = ReadInfluxUrl(settings.influxUrl, target); !error.empty())
      error_ = "--influx: " + error;
    outputs_.push_back(std::make_unique<InfluxOutput>(target, settings.influxAuth, shape, say, queueRows));
  }
}

NetworkOutputs::~NetworkOutputs() = default;

std::string NetworkOutputs::Start() {
  if (!error_.empty()) return error_;
  for (const auto& output : outputs_)
    if (std::string error = output->Start(); !error.empty()) return error;
  return {};
}

// Belongs before Start: the outputs' threads read the stored function without a lock.
void NetworkOutputs::SetFailure(const NetworkOutput::Say& failed) {
  for (const auto& output : outputs_) output->SetFailure(failed);
}

bool NetworkOutputs::Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
                          const TChannelValues& values) {
  const NetworkRow row{utc, sinceStart, values};
  for (const auto& output : outputs_) output->Offer(row);
  return true;
}

void NetworkOutputs::End() {
  std::vector<std::thread> finishing;
  // One thread for each output makes the limits run side by side: two outputs that each need 2 s
  // end after about 2 s, not 4. The captured reference is to the element in outputs_, which
  // outlives the joins below.
  for (const auto& output : outputs_) finishing.emplace_back([&output] { output->Finish(kFinishLimit); });
  for (std::thread& thread : finishing) thread.join();
}

std::vector<std::string> NetworkOutputs::Summaries() const {
  std::vector<std::string> summaries;
  for (const auto& output : outputs_) summaries.push_back(output->Summary());
  return summaries;
}
