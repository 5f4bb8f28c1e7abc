#include "InfluxOutput.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSysInfo>
#include <QTimer>
#include <cmath>
#include <optional>

#include "SignalPipe.h"

namespace {

using namespace std::chrono;

constexpr milliseconds kPollPeriod{100};
// How soon a batch that failed in the last flush is sent again.
constexpr milliseconds kFlushRetry{250};

// A tag value or field key in line protocol: commas, equals signs and spaces escaped with a backslash;
// a backslash before anything else stands for itself. Nothing when the text cannot be written, with
// why in problem: a backslash at the end would escape the space, comma or equals sign after it (and
// InfluxDB 1.x takes a doubled one as two), and a line end would end the line; an empty tag value is
// refused by the server.
std::optional<std::string> LineProtocolName(const std::string& text, std::string& problem) {
  problem.clear();
  if (text.empty()) {
    problem = "is empty";
  } else if (text.back() == '\\') {
    problem = "ends in a backslash, which InfluxDB's line protocol cannot carry there";
  } else if (text.find_first_of("\r\n") != std::string::npos) {
    problem = "holds a line end, which InfluxDB's line protocol cannot carry";
  }
  if (!problem.empty()) return std::nullopt;
  std::string escaped;
  for (const char c : text) {
    if (c == ',' || c == '=' || c == ' ') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// The server's own words on a failed request: 1.x answers {"error": ...}, 2.x {"message": ...}.
std::string ServerSays(QNetworkReply* reply, const QByteArray& body) {
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // A request past its time limit is aborted, which Qt calls "Operation canceled".
  if (status == 0 && reply->error() == QNetworkReply::OperationCanceledError)
    return "no answer within " + std::to_string(InfluxOutput::kRequestLimit.count()) + " s";
  if (status == 0) return reply->errorString().toStdString();
  const QJsonObject answer = QJsonDocument::fromJson(body).object();
  QString words = answer.value("error").toString();
  if (words.isEmpty()) words = answer.value("message").toString();
  if (words.isEmpty()) words = QString::fromUtf8(body.left(200)).trimmed();
  return "HTTP " + std::to_string(status) + (words.isEmpty() ? "" : ": " + words.toStdString());
}

// A batch that may go through later: no answer, a server error, or one that asks to wait.
bool WorthRetrying(QNetworkReply* reply) {
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  return status == 0 || status >= 500 || status == 408 || status == 429;
}

std::string Endpoint(const QUrl& url) {
  return url.host().toStdString() + ':' + std::to_string(url.port(url.scheme() == "https" ? 443 : 80));
}

}  // namespace

InfluxOutput::InfluxOutput(const InfluxTarget& target, std::string authFile, NetworkRowShape shape, Say say,
                           std::size_t queueRows, const QString& host)
    : NetworkOutput(
          target.write.toString(QUrl::RemoveQuery).toStdString() + '?' + target.write.query().toStdString(),
          std::move(shape), std::move(say), queueRows),
      target_(target),
      authFile_(std::move(authFile)),
      context_(std::make_unique<QObject>()) {
  context_->moveToThread(&thread_);
  const std::string hostName = host.isNull() ? QSysInfo::machineHostName().toStdString() : host.toStdString();
  std::string problem;
  if (const auto tag = LineProtocolName(hostName, problem)) {
    measurement_ = "morlu812,host=" + QByteArray::fromStdString(*tag) + ' ';
  } else {
    problem_ = "--influx: the host tag, the machine's name '" + hostName + "', " + problem;
  }
  for (const std::string& key : shape_.VoltsKeys()) channelFields_.push_back(key + '=');
  for (const std::string& key : shape_.UnitKeys()) {
    if (const auto field = LineProtocolName(key, problem)) {
      unitFields_.push_back(',' + *field + '=');
    } else if (problem_.empty()) {
      problem_ = "--influx: the field '" + key + "' (a channel's name and unit) " + problem;
    }
  }
  for (const std::string& key : shape_.MathKeys()) {
    if (const auto field = LineProtocolName(key, problem)) {
      mathFields_.push_back(',' + *field + '=');
    } else if (problem_.empty()) {
      problem_ = "--influx: the field '" + key + "' (a math channel's name and unit) " + problem;
    }
  }
  if (!shape_.math.Empty()) math_ = std::make_unique<MathColumns>(shape_.math);
}

// A zero limit leaves no time for sending: Flush counts the rows still queued as undelivered.
InfluxOutput::~InfluxOutput() {
  if (thread_.isRunning()) Finish(milliseconds(0));
}

std::string InfluxOutput::Start() {
  if (!problem_.empty()) return problem_;
  if (!authFile_.empty()) {
    std::string secret;
    if (std::string error = ReadSecretFile(authFile_, secret); !error.empty())
      return "--influx-auth: " + error;
    if (target_.version == 2) {
      authorization_ = "Token " + QByteArray::fromStdString(secret);
    } else {
      std::string user, password;
      if (!SplitUserPassword(secret, user, password))
        return "--influx-auth: " + authFile_ + ": its first line is not USER:PASSWORD (InfluxDB 1.x)";
      authorization_ = "Basic " + QByteArray::fromStdString(secret).toBase64();
    }
  }
  thread_.start();
  std::string error;
  QMetaObject::invokeMethod(
      context_.get(), [this, &error] { error = Check(); }, Qt::BlockingQueuedConnection);
  if (!error.empty()) {
    Finish(milliseconds(0));
    return error;
  }
  return {};
}

QNetworkReply* InfluxOutput::Post(const QByteArray& body) {
  QNetworkRequest request(target_.write);
  request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain; charset=utf-8");
  if (!authorization_.isEmpty()) request.setRawHeader("Authorization", authorization_);
  // A request that stalls is aborted and still emits finished. Check's loop waits for that signal,
  // and Poll sends nothing more until Answered has cleared pending_.
  request.setTransferTimeout(static_cast<int>(milliseconds(kRequestLimit).count()));
  return manager_->post(request, body);
}

// An empty write: the server answers it as it would the rows, so that a wrong password, a missing
// database or a user without the right to write shows before the log begins.
std::string InfluxOutput::Check() {
  manager_ = new QNetworkAccessManager(context_.get());
  QNetworkReply* reply = Post({});
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A stop meanwhile ends the wait for the server, and the log with its summary.
  QTimer stop;
  QObject::connect(&stop, &QTimer::timeout, reply, [reply] {
    if (StopRequested()) reply->abort();
  });
  stop.start(100);
  loop.exec();
  reply->deleteLater();
  // A reply given up at a stop is closed, and reading it only makes Qt warn.
  const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status / 100 == 2) {
    timer_ = new QTimer(context_.get());
    QObject::connect(timer_, &QTimer::timeout, context_.get(), [this] { Poll(); });
    timer_->start(kPollPeriod);
    lastSent_ = Clock::now();
    return {};
  }
  std::string error = "--influx: ";
  if (status == 0 && reply->error() == QNetworkReply::OperationCanceledError)
    return error + "the server at " + Endpoint(target_.write) + " did not answer within " +
           std::to_string(kRequestLimit.count()) + " s";
  if (status == 0)
    return error + "cannot reach the server at " + Endpoint(target_.write) + " (" + ServerSays(reply, body) +
           ")";
  error += "the server refused to take rows (" + ServerSays(reply, body) + ")";
  if (status == 401 || status == 403) error += "; check the credentials in --influx-auth";
  return error;
}

// Skips while a batch is under way, because its rows are still at the front of the queue and would
// be posted twice. A full batch goes at the next poll, a smaller one once kBatchPeriod has passed
// since the last send: at 100 rows a second, about 100 rows each time.
void InfluxOutput::Poll() {
  if (pending_ || Clock::now() < nextAttempt_) return;
  const std::size_t waiting = queue_.Size();
  if (waiting >= kBatchRows || (waiting > 0 && Clock::now() - lastSent_ >= kBatchPeriod)) Send();
}

void InfluxOutput::Send() {
  batch_.clear();
  queue_.Peek(batch_, kBatchRows);
  if (batch_.empty()) return;
  // The rows stay queued until the server took them.
  std::string body;
  body.reserve(batch_.size() * (measurement_.size() + 16 * shape_.channels.size() + 32));
  const CsvFormat format;
  for (const NetworkRow& row : batch_) {
    body.append(measurement_.constData(), static_cast<std::size_t>(measurement_.size()));
    for (std::size_t i = 0; i < channelFields_.size(); ++i) {
      body += channelFields_[i];
      format.AppendThousandths(body, row.counts[static_cast<std::size_t>(shape_.channels[i] - 1)]);
      body += ',';
    }
    body += "t=";
    shape_.AppendSeconds(body, row.sinceStart);
    for (std::size_t i = 0; i < unitFields_.size(); ++i) {
      const UnitColumn& column = shape_.units[i];
      body += unitFields_[i];
      format.AppendUnitValue(body, column, row.counts[static_cast<std::size_t>(column.channel - 1)]);
    }
    if (math_) {
      const double* values = math_->Evaluate(row.counts);
      for (std::size_t m = 0; m < mathFields_.size(); ++m) {
        if (std::isnan(values[m])) continue;  // a gap: a point without the field
        body += mathFields_[m];
        format.AppendRounded(body, values[m], shape_.math.decimals[m]);
      }
    }
    body += ' ' + std::to_string(duration_cast<nanoseconds>(row.utc.time_since_epoch()).count()) + '\n';
  }
  pendingRows_ = batch_.size();
  lastSent_ = Clock::now();
  pending_ = Post(QByteArray::fromStdString(body));
  QObject::connect(pending_, &QNetworkReply::finished, context_.get(),
                   [this, reply = pending_] { Answered(reply); });
}

void InfluxOutput::Answered(QNetworkReply* reply) {
  reply->deleteLater();
  pending_ = nullptr;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const auto rows = static_cast<std::int64_t>(pendingRows_);
  if (status / 100 == 2) {
    queue_.Drop(pendingRows_);
    delivered_ += rows;
    backoff_.Reset();
    nextAttempt_ = {};
    if (away_) {
      away_ = false;
      const auto away = duration_cast<milliseconds>(Clock::now() - awaySince_);
      say_(name_ + ": reached the server again after " + std::to_string(away.count() / 1000) + '.' +
           std::to_string(away.count() % 1000 / 100) + " s; sending the " +
           std::to_string(queue_.Size() + pendingRows_) + " rows that waited");
    }
    if (queue_.Size() >= kBatchRows) Send();
    return;
  }
  const std::string said = ServerSays(reply, reply->isOpen() ? reply->readAll() : QByteArray());
  if (!WorthRetrying(reply)) {
    queue_.Drop(pendingRows_);
    refusedByServer_ += rows;
    say_(name_ + ": the server refused " + std::to_string(rows) + (rows == 1 ? " row" : " rows") + " (" +
         said + "); they are counted as lost");
    return;
  }
  const milliseconds wait = backoff_.Next();
  nextAttempt_ = Clock::now() + wait;
  if (!away_) {
    away_ = true;
    awaySince_ = Clock::now();
    say_(name_ + ": the server is away (" + said +
         "); trying again after 1 s, then less often up to every 30 s; " + "rows wait in the queue (" +
         std::to_string(queue_.Capacity()) + " at most)");
  }
}

// The last batches, sent at once whatever the wait before the next attempt would have been.
void InfluxOutput::Flush(Clock::time_point deadline) {
  if (timer_) timer_->stop();
  while (Clock::now() < deadline && manager_ && timer_) {
    if (!pending_) {
      if (queue_.Size() == 0) break;
      Send();
    }
    // Answered was connected to finished first, so it has updated pending_ and the queue before
    // this loop quits. The timer ends the wait at the deadline.
    QEventLoop loop;
    QObject::connect(pending_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(duration_cast<milliseconds>(deadline - Clock::now()), &loop, &QEventLoop::quit);
    loop.exec();
    // A batch that failed goes again after a moment; a refused one is counted and the next goes.
    if (!pending_ && away_) {
      QTimer::singleShot(std::min(kFlushRetry, duration_cast<milliseconds>(deadline - Clock::now())), &loop,
                         &QEventLoop::quit);
      loop.exec();
    }
  }
  // Disconnected before the abort, which emits finished and would otherwise run Answered during
  // the teardown. The batch's rows are still in the queue, so the count below includes them.
  if (pending_) {
    QNetworkReply* reply = pending_;
    pending_ = nullptr;
    reply->disconnect(context_.get());
    reply->abort();
    reply->deleteLater();
  }
  undelivered_ += static_cast<std::int64_t>(queue_.Size());
  queue_.Drop(queue_.Size());
  // Deleted here because Flush runs on the thread these objects live on, while its event loop
  // still exists.
  delete manager_;
  manager_ = nullptr;
  delete timer_;
  timer_ = nullptr;
}

void InfluxOutput::Finish(milliseconds limit) {
  // Makes a second call harmless: with the thread stopped, the blocking call below would never
  // return.
  if (!thread_.isRunning()) return;
  const Clock::time_point deadline = Clock::now() + limit;
  QMetaObject::invokeMethod(
      context_.get(), [this, deadline] { Flush(deadline); }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
}
