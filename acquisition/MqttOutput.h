#pragma once
// --mqtt: each row as one JSON message on the topic, QoS 1, not retained, through libmosquitto:
//   {"utc":"2026-12-17T06:00:00.010Z","t":0.010,"unit":"V","Ch1":2.379,...,"Vorlauf/°C":23.8}
// with the values in the channels' units after the volts, named by their file's column heads.
// TOPIC/status holds "online" while the log runs and "offline" after it, retained, so that a
// dashboard that subscribes later still learns it; a last will says "offline" when the program dies.
// A row counts as delivered when the broker has acknowledged it as taken. The client speaks MQTT 5,
// whose acknowledgement says when the broker refused a row (its access rules, say), and MQTT 3.1.1
// with a broker that speaks nothing newer; 3.1.1 acknowledges a refused row like a taken one, so there
// the first row is read back from the topic to see that it got through.

#include <chrono>
#include <string>
#include <thread>
#include <unordered_set>

#include "NetworkOutput.h"
#include "NetworkTargets.h"

struct mosquitto;
struct mosquitto_message;
struct mqtt5__property;

// The protocol a client offers first; a broker that does not speak MQTT 5 is asked again in 3.1.1.
enum class MqttProtocol { V5, V311 };

class MqttOutput : public NetworkOutput {
 public:
  MqttOutput(const MqttTarget& target, std::string authFile, NetworkRowShape shape, Say say,
             std::size_t queueRows = kDefaultQueueRows, MqttProtocol protocol = MqttProtocol::V5);
  ~MqttOutput() override;

  std::string Start() override;
  void Finish(std::chrono::milliseconds limit) override;

  // The longest the broker is waited for at the start.
  static constexpr std::chrono::seconds kStartLimit{5};
  // Rows sent but not yet acknowledged, at most: far below the 65535 message ids, so that an id is
  // never taken again while a row still waits under it.
  static constexpr std::size_t kMostInFlight = 1000;
  // How long the first row may take to come back where the broker cannot say that it refused it.
  static constexpr std::chrono::seconds kReadBackLimit{5};

 private:
  using Clock = std::chrono::steady_clock;

  static void OnConnect(mosquitto*, void* self, int code);
  static void OnDisconnect(mosquitto*, void* self, int code);
  static void OnPublish(mosquitto*, void* self, int id, int reason, const mqtt5__property*);
  static void OnMessage(mosquitto*, void* self, const mosquitto_message* message);

  void Run();
  bool Loop(int timeoutMs);  // one turn of the client's network loop; false when the connection failed
  void PublishQueued();
  void PublishStatus(const char* status);
  void ConnectionFailed(const std::string& why);
  void RowAnswered(int reason);
  void ReadBackTick();
  std::string Endpoint() const;
  std::string ConnackText(int code) const;
  std::string Who() const;
  std::string Refusal(int reason, const std::string& topic) const;

  MqttTarget target_;
  std::string authFile_;
  std::string user_;  // from the auth file; empty for an anonymous client
  int protocol_;      // MQTT_PROTOCOL_V5 or MQTT_PROTOCOL_V311
  std::string statusTopic_;
  std::vector<std::string> channelKeys_;  // ,"Ch1": for each of the shape's channels
  std::vector<std::string> unitKeys_;     // ,"Vorlauf/°C": for each of the shape's units
  std::vector<std::string> mathKeys_;     // ,"Spreizung/K": for each of the shape's math channels
  std::unique_ptr<MathColumns> math_;     // worked out on the output's thread
  mosquitto* client_ = nullptr;
  std::thread thread_;
  std::atomic<bool> running_ = false;  // the thread has taken over from Start
  std::atomic<bool> stopping_ = false;
  std::atomic<Clock::rep> deadline_{0};

  // Touched by the callbacks, which run within Loop on the same thread as the rest.
  int connack_ = -1;  // the broker's answer to the last connection attempt, -1 before it came
  bool connected_ = false;
  bool connecting_ = false;
  bool away_ = false;  // the broker was lost and not yet reached again
  Clock::time_point awaySince_{};
  Clock::time_point nextAttempt_{};
  Backoff backoff_;
  std::unordered_set<int> inFlight_;  // the message ids of rows sent and not yet acknowledged
  int statusId_ = 0;
  bool statusAcknowledged_ = false;
  bool statusRefusedSaid_ = false;
  bool answered_ = false;  // the broker has answered a row
  bool refusing_ = false;  // it refuses the rows; said once when it begins, once when it ends
  std::int64_t refusedBefore_ = 0;
  // MQTT 3.1.1: the first row is read back from the topic, within kReadBackLimit of its sending.
  enum class ReadBack { None, Pending, Sent, Done };
  ReadBack readBack_ = ReadBack::None;
  std::string readBackRow_;
  Clock::time_point readBackUntil_{};
  std::vector<NetworkRow> batch_;
  std::string message_;
};
