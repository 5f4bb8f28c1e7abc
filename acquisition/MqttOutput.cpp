/*
 * Sends the queued rows as JSON messages to an MQTT broker and keeps a retained status beside
 * them. Start connects on the caller's thread, turning the library's loop itself, and then hands
 * the client to the thread in Run. The callbacks run inside that loop, on whichever thread turns
 * it, so they and the sending code share their state in turn. A row goes from the queue into
 * inFlight_ when published and leaves it when OnPublish brings the broker's answer, which
 * RowAnswered counts. Finish sets a deadline, asks Run to stop and waits for it.
 */
#include "MqttOutput.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>

#include "SignalPipe.h"

namespace {

using namespace std::chrono;

// Short enough that a broker that went silent is noticed soon, long enough to cost nothing.
constexpr int kKeepAliveSeconds = 15;

// The library must be initialised before any client is made, and once is enough for several
// outputs in one process.
void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

// What a return code of the library means, with errno's text where it stands for that.
std::string Reason(int code) {
  // errno must still be that of the failed call, so the reason has to be asked for before anything
  // else can change it.
  if (code == MOSQ_ERR_ERRNO) return std::strerror(errno);
  return mosquitto_strerror(code);
}

// MQTT 5's reason codes from 0x80 on say that the broker did not do what it was asked.
bool IsRefusal(int reason) {
  return reason >= 0x80;
}

// A name as a JSON string, quotes and escapes as the JSON writer makes them: ["name"] without the
// brackets.
std::string JsonString(const std::string& text) {
  const QByteArray array =
      QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2).toStdString();
}

}  // namespace

MqttOutput::MqttOutput(const MqttTarget& target, std::string authFile, NetworkRowShape shape, Say say,
                       std::size_t queueRows, MqttProtocol protocol)
    : NetworkOutput((target.tls ? "mqtts://" : "mqtt://") + target.host + ':' + std::to_string(target.port) +
                        '/' + target.topic,
                    std::move(shape), std::move(say), queueRows),
      target_(target),
      authFile_(std::move(authFile)),
      protocol_(protocol == MqttProtocol::V5 ? MQTT_PROTOCOL_V5 : MQTT_PROTOCOL_V311),
      statusTopic_(target.topic + "/status") {
  // The parts of a message that stay the same for each row are built once. Each starts with a
  // comma, which fits because PublishQueued writes the time and unit fields in front of them.
  for (const std::string& key : shape_.VoltsKeys()) channelKeys_.push_back(",\"" + key + "\":");
  for (const std::string& key : shape_.UnitKeys()) unitKeys_.push_back(',' + JsonString(key) + ':');
  for (const std::string& key : shape_.MathKeys()) mathKeys_.push_back(',' + JsonString(key) + ':');
  if (!shape_.math.Empty()) math_ = std::make_unique<MathColumns>(shape_.math);
}

// The thread has to end before the client is destroyed, as it uses the client until its last step.
// After a failed Start there may be a client but no thread.
MqttOutput::~MqttOutput() {
  if (thread_.joinable()) Finish(milliseconds(0));
  if (client_) mosquitto_destroy(client_);
}

std::string MqttOutput::Endpoint() const {
  return target_.host + ':' + std::to_string(target_.port);
}

std::string MqttOutput::ConnackText(int code) const {
  // The two protocols number their answers differently, so the code has to be read with the table
  // of the one in use.
  return protocol_ == MQTT_PROTOCOL_V5 ? mosquitto_reason_string(code) : mosquitto_connack_string(code);
}

// "the user 'box'", or "an anonymous client".
std::string MqttOutput::Who() const {
  return user_.empty() ? std::string("an anonymous client") : "the user '" + user_ + "'";
}

// "Not authorized: the broker's access rules do not let the user 'box' publish on 'lab/box1'".
std::string MqttOutput::Refusal(int reason, const std::string& topic) const {
  std::string text = mosquitto_reason_string(reason);
  if (reason == MQTT_RC_NOT_AUTHORIZED)
    text += ": the broker's access rules do not let " + Who() + " publish on '" + topic + "'";
  return text;
}

// Returns an empty text once the broker has accepted the connection and the thread runs, otherwise
// the message to show. On an error the client is left to the destructor.
std::string MqttOutput::Start() {
  std::string password;
  if (!authFile_.empty()) {
    std::string secret;
    if (std::string error = ReadSecretFile(authFile_, secret); !error.empty()) return "--mqtt-auth: " + error;
    if (!SplitUserPassword(secret, user_, password))
      return "--mqtt-auth: " + authFile_ + ": its first line is not USER:PASSWORD";
  }
  InitLibrary();
  // One session per output of a run of the program on this machine: a broker drops a session when
  // another connects under its id.
  static std::atomic<int> outputs = 0;
  const int output = outputs++;
  // The first output's id ends in the process number, say -1234; the second one's ends in -1234-2.
  const std::string id = "morlu812-" + QSysInfo::machineHostName().toStdString() + '-' +
                         std::to_string(::getpid()) + (output > 0 ? '-' + std::to_string(output + 1) : "");
  // True asks for a clean session; this is handed back to the callbacks as self.
  client_ = mosquitto_new(id.c_str(), true, this);
  if (!client_) return "--mqtt: cannot make an MQTT client (" + std::string(std::strerror(errno)) + ")";
  mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, protocol_);
  mosquitto_connect_callback_set(client_, OnConnect);
  mosquitto_disconnect_callback_set(client_, OnDisconnect);
  mosquitto_publish_v5_callback_set(client_, OnPublish);
  mosquitto_message_callback_set(client_, OnMessage);
  mosquitto_max_inflight_messages_set(client_, 100);
  if (!user_.empty() &&
      mosquitto_username_pw_set(client_, user_.c_str(), password.c_str()) != MOSQ_ERR_SUCCESS)
    return "--mqtt-auth: the user or password is too long";
  // The size less one leaves out the terminating zero: 7 bytes are sent.
  constexpr char kOffline[] = "offline";
  // The broker publishes this will, retained, if the connection breaks without a proper leave. It
  // is part of the connection request, so it has to be set before connecting.
  mosquitto_will_set(client_, statusTopic_.c_str(), sizeof kOffline - 1, kOffline, 1, true);
  // TLS with the certificates the system trusts: Debian keeps them hashed in /etc/ssl/certs.
  if (target_.tls &&
      (mosquitto_tls_set(client_, nullptr, "/etc/ssl/certs", nullptr, nullptr, nullptr) != MOSQ_ERR_SUCCESS ||
       mosquitto_int_option(client_, MOSQ_OPT_TLS_USE_OS_CERTS, 1) != MOSQ_ERR_SUCCESS))
    return "--mqtt: this libmosquitto cannot use TLS with the system's certificates";

  // Returns before the broker has answered; the answer arrives through OnConnect while the loop
  // below is turned.
  const int started = mosquitto_connect_async(client_, target_.host.c_str(), target_.port, kKeepAliveSeconds);
  if (started == MOSQ_ERR_EAI) return "--mqtt: the host '" + target_.host + "' is not known";
  if (started != MOSQ_ERR_SUCCESS)
    return "--mqtt: cannot reach the broker at " + Endpoint() + " (" + Reason(started) + ")";
  connecting_ = true;
  // Set once for the whole start, so a second attempt with the older protocol gets no extra time.
  const auto limit = Clock::now() + kStartLimit;
  // A negative connack_ means that no answer has come yet.
  while (connack_ < 0) {
    if (StopRequested()) return "--mqtt: stopped while waiting for the broker at " + Endpoint();
    if (Clock::now() >= limit)
      return "--mqtt: the broker at " + Endpoint() + " did not answer within " +
             std::to_string(kStartLimit.count()) + " s";
    // Waits at most 100 ms, so a stop request or the time limit is noticed soon.
    const int turned = mosquitto_loop(client_, 100, 1);
    // An error after an answer is passed over here: a broker that refuses also closes the
    // connection, and its answer says more than the broken connection does.
    if (turned != MOSQ_ERR_SUCCESS && connack_ < 0)
      return "--mqtt: cannot reach the broker at " + Endpoint() + " (" + Reason(turned) + ")" +
             (turned == MOSQ_ERR_TLS ? "; its certificate must be signed by an authority this system trusts"
                                     : "");
    // A broker of MQTT 3.1.1 or older refuses MQTT 5 (libmosquitto reports its 3.1.1 answer as MQTT 5's
    // code); it is asked again in its own protocol.
    if (protocol_ == MQTT_PROTOCOL_V5 &&
        (connack_ == MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION || connack_ == CONNACK_REFUSED_PROTOCOL_VERSION)) {
      protocol_ = MQTT_PROTOCOL_V311;
      mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, protocol_);
      // Forgets the refusal, so that the loop goes on waiting for the second answer.
      connack_ = -1;
      if (const int again = mosquitto_reconnect_async(client_); again != MOSQ_ERR_SUCCESS)
        return "--mqtt: cannot reach the broker at " + Endpoint() + " (" + Reason(again) + ")";
      connecting_ = true;
    }
  }
  if (connack_ != 0) {
    const bool credentials =
        protocol_ == MQTT_PROTOCOL_V5
            ? connack_ == MQTT_RC_BAD_USERNAME_OR_PASSWORD || connack_ == MQTT_RC_NOT_AUTHORIZED
            : connack_ == CONNACK_REFUSED_BAD_USERNAME_PASSWORD || connack_ == CONNACK_REFUSED_NOT_AUTHORIZED;
    return "--mqtt: the broker at " + Endpoint() + " refused the connection (" + ConnackText(connack_) + ")" +
           (credentials ? "; check the user and password in --mqtt-auth" : "");
  }
  if (protocol_ == MQTT_PROTOCOL_V311) {
    readBack_ = ReadBack::Pending;
    // Subscribes to the output's own topic. PublishQueued remembers the first row it sends while
    // the state is Pending, and OnMessage compares what comes back with it.
    mosquitto_subscribe(client_, nullptr, target_.topic.c_str(), 0);
    say_(name_ + ": the broker speaks MQTT 3.1.1, which acknowledges a row it refuses like one it takes; " +
         "the first row is read back from the topic to see that it gets through");
  }
  // Set before the thread starts, because OnConnect and ConnectionFailed act differently once the
  // output is running. From here on the client belongs to the thread until it is joined.
  running_ = true;
  thread_ = std::thread(&MqttOutput::Run, this);
  return {};
}

// Runs for a refusal as well as for a success, on the first connection and on each later one.
void MqttOutput::OnConnect(mosquitto*, void* self, int code) {
  auto& output = *static_cast<MqttOutput*>(self);
  output.connack_ = code;
  output.connecting_ = false;
  if (code != 0) {
    output.ConnectionFailed("refused: " + output.ConnackText(code));
    return;
  }
  output.connected_ = true;
  output.backoff_.Reset();
  // Replaces the retained "offline" that the broker may have published as the will when the last
  // connection broke.
  output.PublishStatus("online");
  // A clean session forgets the subscription that reads the first row back; the next row is read back
  // instead of one that may have been sent before the connection was lost.
  if (output.running_ && (output.readBack_ == ReadBack::Pending || output.readBack_ == ReadBack::Sent)) {
    output.readBack_ = ReadBack::Pending;
    mosquitto_subscribe(output.client_, nullptr, output.target_.topic.c_str(), 0);
  }
  if (output.away_) {
    output.away_ = false;
    // Shown in tenths of a second, cut off and not rounded: 12345 ms gives 12 and 345 / 100 = 3,
    // so "12.3 s".
    const auto away = duration_cast<milliseconds>(Clock::now() - output.awaySince_);
    output.say_(output.name_ + ": reached the broker again after " + std::to_string(away.count() / 1000) +
                '.' + std::to_string(away.count() % 1000 / 100) + " s; " +
                std::to_string(output.queue_.Size()) + " rows waited in the queue");
  }
}

void MqttOutput::OnDisconnect(mosquitto*, void* self, int code) {
  auto& output = *static_cast<MqttOutput*>(self);
  // The old value tells a lost connection from an attempt that never got through; the latter is
  // left to Loop. Code 0 is a leave asked for by this side and starts no new attempt.
  const bool was = output.connected_;
  output.connected_ = false;
  if (was && code != 0) output.ConnectionFailed("the connection was lost");
}

void MqttOutput::OnPublish(mosquitto*, void* self, int id, int reason, const mqtt5__property*) {
  auto& output = *static_cast<MqttOutput*>(self);
  // An id found in inFlight_ is a row, and the latest status id is the status; other ids are
  // ignored. The row's id is already there when its answer comes, since both happen on the thread
  // that turns the loop.
  if (output.inFlight_.erase(id) > 0) {
    output.RowAnswered(reason);
  } else if (id == output.statusId_) {
    output.statusAcknowledged_ = true;
    if (IsRefusal(reason) && !output.statusRefusedSaid_) {
      output.statusRefusedSaid_ = true;
      output.say_(output.name_ + ": the broker refuses the status (" +
                  output.Refusal(reason, output.statusTopic_) + "); " + output.statusTopic_ +
                  " does not say whether the log runs");
    }
  }
}

// A row refused is counted as lost, and the cause said, never taken for a broker that is away. When
// the very first row is refused the log cannot do what it was asked, and ends.
void MqttOutput::RowAnswered(int reason) {
  const bool first = !answered_;
  answered_ = true;
  if (!IsRefusal(reason)) {
    ++delivered_;
    if (refusing_) {
      refusing_ = false;
      say_(name_ + ": the broker takes rows again; " + std::to_string(refusedByServer_ - refusedBefore_) +
           " were refused meanwhile and are counted as lost");
    }
    return;
  }
  ++refusedByServer_;
  // Only the first of a run of refusals is reported; the others are just counted.
  if (refusing_) return;
  refusing_ = true;
  // The count before this run. If it stood at 4 and three rows are refused, it reaches 7, and the
  // message on recovery says 7 - 4 = 3.
  refusedBefore_ = refusedByServer_ - 1;
  if (first) {
    Fail("--mqtt: the broker at " + Endpoint() + " refused the first row (" + Refusal(reason, target_.topic) +
         "); the log ends");
  } else {
    say_(name_ + ": the broker refuses the rows (" + Refusal(reason, target_.topic) +
         "); they are counted as lost until it takes them again");
  }
}

// MQTT 3.1.1: the first row, back from the broker, got through.
void MqttOutput::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
  auto& output = *static_cast<MqttOutput*>(self);
  if (output.readBack_ != ReadBack::Sent || output.target_.topic != message->topic) return;
  // Others may publish on the topic too, so only the exact text of the row sent counts. The
  // payload is compared by its length, as it need not end in a zero.
  if (std::string_view(static_cast<const char*>(message->payload),
                       static_cast<std::size_t>(message->payloadlen)) != output.readBackRow_)
    return;
  output.readBack_ = ReadBack::Done;
  mosquitto_unsubscribe(output.client_, nullptr, output.target_.topic.c_str());
}

void MqttOutput::ReadBackTick() {
  // The wait is judged only while connected; after a reconnection OnConnect starts it over with
  // another row.
  if (readBack_ != ReadBack::Sent || !connected_ || Clock::now() < readBackUntil_) return;
  // Done although nothing came back, so that the message appears once and later rows are not
  // checked.
  readBack_ = ReadBack::Done;
  mosquitto_unsubscribe(client_, nullptr, target_.topic.c_str());
  say_(name_ + ": the first row did not come back from the broker within " +
       std::to_string(kReadBackLimit.count()) + " s: its access rules may keep " + Who() +
       " from publishing on '" + target_.topic +
       "' (or from reading it), which MQTT 3.1.1 does not tell; rows " +
       "are counted as delivered when the broker acknowledges them");
}

// After a failed attempt or a lost connection: the next attempt after a wait that grows.
void MqttOutput::ConnectionFailed(const std::string& why) {
  connecting_ = false;
  const milliseconds wait = backoff_.Next();
  nextAttempt_ = Clock::now() + wait;
  // Further failed attempts in the same outage only lengthen the wait and say nothing. During
  // Start the error is returned instead, and while stopping it no longer matters.
  if (running_ && !away_ && !stopping_) {
    away_ = true;
    awaySince_ = Clock::now();
    say_(name_ + ": the broker at " + Endpoint() + " is away (" + why +
         "); trying again after 1 s, then less " + "often up to every 30 s; rows wait in the queue (" +
         std::to_string(queue_.Capacity()) + " at most)");
  }
}

void MqttOutput::PublishStatus(const char* status) {
  // Cleared before publishing, so that Run waits for the answer to this status and not to an
  // earlier one. The status is retained, so a client that subscribes later still receives it.
  statusAcknowledged_ = false;
  mosquitto_publish(client_, &statusId_, statusTopic_.c_str(), static_cast<int>(std::strlen(status)), status,
                    1, true);
}

void MqttOutput::PublishQueued() {
  // Also keeps the subtraction below from going under zero, which would wrap round to a huge
  // number.
  if (!connected_ || inFlight_.size() >= kMostInFlight) return;
  batch_.clear();
  // The rows stay in the queue until Drop removes those the library has taken, so a failed publish
  // loses none.
  queue_.Peek(batch_, kMostInFlight - inFlight_.size());
  const CsvFormat format;
  std::size_t sent = 0;
  for (const NetworkRow& row : batch_) {
    message_ = "{\"utc\":\"";
    AppendUtcTime(message_, row.utc);
    message_ += "\",\"t\":";
    shape_.AppendSeconds(message_, row.sinceStart);
    message_ += ",\"unit\":\"V\"";
    for (std::size_t i = 0; i < channelKeys_.size(); ++i) {
      message_ += channelKeys_[i];
      // Channel numbers count from 1 and counts from 0: channel 3 is counts[2].
      format.AppendThousandths(message_, row.counts[static_cast<std::size_t>(shape_.channels[i] - 1)]);
    }
    for (std::size_t i = 0; i < unitKeys_.size(); ++i) {
      const UnitColumn& column = shape_.units[i];
      message_ += unitKeys_[i];
      format.AppendUnitValue(message_, column, row.counts[static_cast<std::size_t>(column.channel - 1)]);
    }
    if (math_) {
      // The values are valid until the next Evaluate, so they are written into the message before
      // the next row is taken.
      const double* values = math_->Evaluate(row.counts);
      for (std::size_t m = 0; m < mathKeys_.size(); ++m) {
        message_ += mathKeys_[m];
        // JSON has no NaN, so a gap needs a value of its own.
        if (std::isnan(values[m]))
          message_ += "null";  // a gap
        else
          format.AppendRounded(message_, values[m], shape_.math.decimals[m]);
      }
    }
    message_ += '}';
    int id = 0;
    const int published = mosquitto_publish(client_, &id, target_.topic.c_str(),
                                            static_cast<int>(message_.size()), message_.data(), 1, false);
    // Stops the batch instead of skipping the row, which keeps the rows in order for the next
    // attempt.
    if (published != MOSQ_ERR_SUCCESS) break;  // the connection went; the row stays queued
    if (readBack_ == ReadBack::Pending) {
      readBack_ = ReadBack::Sent;
      readBackRow_ = message_;
      readBackUntil_ = Clock::now() + kReadBackLimit;
    }
    inFlight_.insert(id);
    ++sent;
  }
  queue_.Drop(sent);
}

// Turns the library's loop once, callbacks included. False means that the turn failed, perhaps
// without waiting, so the caller has to pause by itself.
bool MqttOutput::Loop(int timeoutMs) {
  const int turned = mosquitto_loop(client_, timeoutMs, 1);
  if (turned == MOSQ_ERR_SUCCESS) return true;
  // If a callback has already dealt with the failure, both flags are off by now. Without this test
  // one lost connection would count twice and lengthen the wait twice.
  if (connected_ || connecting_) {
    connected_ = false;
    ConnectionFailed(Reason(turned));
  }
  return false;
}

void MqttOutput::Run() {
  while (true) {
    // Read once, so that one round works with a single answer.
    const bool stopping = stopping_;
    const auto now = Clock::now();
    // While stopping, rows are still sent and lost connections retried until nothing is queued or
    // unanswered, or the deadline has passed.
    if (stopping &&
        (now.time_since_epoch().count() >= deadline_ || (queue_.Size() == 0 && inFlight_.empty())))
      break;
    if (!connected_ && !connecting_ && now >= nextAttempt_) {
      const int started = mosquitto_reconnect_async(client_);
      if (started == MOSQ_ERR_SUCCESS) {
        connecting_ = true;
      } else {
        ConnectionFailed(Reason(started));
      }
    }
    PublishQueued();
    ReadBackTick();
    // Without a connection the loop can return at once; the pause keeps the thread from spinning
    // until the next attempt is due.
    if (!Loop(10)) std::this_thread::sleep_for(milliseconds(10));
  }
  // The status says offline before the client leaves; a clean leave sends no last will.
  if (connected_) {
    PublishStatus("offline");
    // Leaves at least 200 ms for the answer, even if the deadline has already passed.
    const auto end =
        std::max(Clock::now() + milliseconds(200), Clock::time_point(Clock::duration(deadline_)));
    while (connected_ && !statusAcknowledged_ && Clock::now() < end) Loop(10);
    mosquitto_disconnect(client_);
    Loop(10);
  }
  // A row still unanswered counts as undelivered, although the broker may have received it.
  undelivered_ += static_cast<std::int64_t>(queue_.Size() + inFlight_.size());
  queue_.Drop(queue_.Size());
  inFlight_.clear();
}

// Blocks until the thread has ended; without a thread it does nothing. A limit of 5000 ms gives
// the rows 4800 ms, and one below 200 ms gives them none.
void MqttOutput::Finish(milliseconds limit) {
  if (!thread_.joinable()) return;
  // A little of the limit is kept for saying offline.
  deadline_ = (Clock::now() + std::max<milliseconds>(limit - milliseconds(200), milliseconds(0)))
                  .time_since_epoch()
                  .count();
  // Set after the deadline, because Run reads the deadline as soon as it sees this flag.
  stopping_ = true;
  thread_.join();
}
