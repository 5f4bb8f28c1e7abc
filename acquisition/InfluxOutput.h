#pragma once
// --influx: the rows in InfluxDB's line protocol with nanosecond times, posted in batches over Qt
// Network from a thread of its own: at least once a second, and at once when kBatchRows are waiting.
//   morlu812,host=lab1 Ch1=2.379,Ch2=3.451,...,t=0.010,Vorlauf/°C=23.8 1797487200010000000
// with the values in the channels' units last, named by their file's column heads.
// InfluxDB 1.x (/write?db=) takes USER:PASSWORD as basic authentication, 2.x (/api/v2/write) a token.
// A row counts as delivered when the server has answered its batch with success.

#include <QByteArray>
#include <QString>
#include <QThread>
#include <chrono>
#include <memory>

#include "NetworkOutput.h"
#include "NetworkTargets.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

class InfluxOutput : public NetworkOutput {
 public:
  // host is the host tag's value; a null one is the machine's name.
  InfluxOutput(const InfluxTarget& target, std::string authFile, NetworkRowShape shape, Say say,
               std::size_t queueRows = kDefaultQueueRows, const QString& host = {});
  ~InfluxOutput() override;

  std::string Start() override;
  void Finish(std::chrono::milliseconds limit) override;

  static constexpr std::size_t kBatchRows = 5000;
  static constexpr std::chrono::seconds kBatchPeriod{1};
  // The longest a request may take, the first one at the start included.
  static constexpr std::chrono::seconds kRequestLimit{5};

 private:
  using Clock = std::chrono::steady_clock;

  // On the output's thread.
  std::string Check();
  void Poll();
  void Send();
  void Answered(QNetworkReply* reply);
  void Flush(Clock::time_point deadline);
  QNetworkReply* Post(const QByteArray& body);

  InfluxTarget target_;
  std::string authFile_;
  QByteArray authorization_;                // the header's value, never said
  QByteArray measurement_;                  // "morlu812,host=NAME "
  std::vector<std::string> channelFields_;  // "Ch1=" for each of the shape's channels
  std::vector<std::string> unitFields_;     // ",Vorlauf/°C=" for each of the shape's units, escaped
  std::vector<std::string> mathFields_;     // ",Spreizung/K=" for each of the shape's math channels
  std::unique_ptr<MathColumns> math_;       // worked out on the output's thread
  std::string problem_;                     // a name line protocol cannot carry: Start refuses
  QThread thread_;
  std::unique_ptr<QObject> context_;  // lives on the thread; what runs there is queued to it

  // On the thread.
  QNetworkAccessManager* manager_ = nullptr;
  QTimer* timer_ = nullptr;
  QNetworkReply* pending_ = nullptr;  // the batch under way
  std::size_t pendingRows_ = 0;
  Clock::time_point lastSent_{};
  Clock::time_point nextAttempt_{};
  Backoff backoff_;
  bool away_ = false;
  Clock::time_point awaySince_{};
  std::vector<NetworkRow> batch_;
};
