/*
 * Turns the bytes of TCP clients into commands for the box and the time recording and sends the
 * answers back. Accept puts a socket on the list, ReadFrom gathers its bytes into lines, Line has
 * the client authorised or passes the line's commands to Command, and Send writes the joined
 * answers. A failed command leaves an error in its client's queue instead of an answer. A false
 * from Line, Send or Authorise means that the Client object is gone and must not be touched again.
 * The clients share one time recording and one remembered duration.
 */
#include "RemoteControl.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "Acquisition.h"
#include "ChannelTable.h"
#include "NetworkTargets.h"
#include "TimeRecording.h"
#include "TimeTables.h"

namespace {

// SCPI's value for "not a number": a gap, or a math channel without a value.
constexpr char kNotANumber[] = "9.91E+37";
constexpr int kTenSecondsRow = 3;

// A finite value gets a fixed number of decimals, never an exponent: 1.5 with 3 decimals is
// "1.500".
QByteArray Number(double value, int decimals) {
  if (!std::isfinite(value)) return kNotANumber;
  return QByteArray::number(value, 'f', decimals);
}

QByteArray Digest(const QByteArray& token) {
  return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

// The two digests compared byte by byte to the end, whatever differs: the time taken does not tell
// how much of a guess was right. Digests of equal length make the token's length no matter either.
bool SameDigest(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i)
    difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return difference == 0;
}

// A parameter in quotes, as SCPI strings come, without them.
QString Unquoted(const QString& text) {
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    return text.mid(1, text.size() - 2);
  return text;
}

// The duration row of a number of seconds; -1 for none.
int DurationRow(const QString& seconds) {
  bool ok = false;
  const double value = seconds.toDouble(&ok);
  if (!ok) return -1;
  // The table is in milliseconds and the parameter in seconds, so "10" matches an entry of 10000.
  // The half millisecond of tolerance absorbs floating-point rounding. A NaN fails every
  // comparison and ends as -1.
  for (int row = 0; row < TimeRowCount; ++row)
    if (std::abs(DurationTable[row] - value * 1000) < 0.5) return row;
  return -1;
}

}  // namespace

RemoteControl::RemoteControl(Acquisition& acquisition, const ChannelTable& channels, TimeRecording& time,
                             QObject* parent)
    : QObject(parent), acquisition_(acquisition), channels_(channels), time_(time) {}

RemoteControl::~RemoteControl() {
  // The sockets are children of this object and outlive clients_, which is destroyed before the
  // QObject base deletes them. With their signals cut here, none can reach Drop once the list is
  // gone.
  for (const auto& client : clients_) client->socket->disconnect(this);
}

QString RemoteControl::Listen(const ListenSettings& settings) {
  if (!settings.tokenFile.empty()) {
    std::string token;
    if (const std::string error = ReadSecretFile(settings.tokenFile, token); !error.empty())
      return "--listen-token: " + QString::fromStdString(error);
    // An empty token would be matched by a bare "*AUTH", so it is refused before the server
    // listens.
    if (token.empty()) return "--listen-token: the file's first line is empty";
    // Just the digest is kept. Whether it is empty is also what tells Accept if new clients must
    // authorise.
    tokenDigest_ = Digest(QByteArray::fromStdString(token));
  } else if (!ListensOnLoopback(settings)) {
    return QString("--listen: %1 is not the loopback address; give --listen-token FILE")
        .arg(settings.address);
  }
  server_ = new QTcpServer(this);
  const QHostAddress address =
      settings.address.isEmpty() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(settings.address);
  if (!server_->listen(address, settings.port))
    return QString("--listen: cannot listen on %1:%2: %3")
        .arg(address.toString())
        .arg(settings.port)
        .arg(server_->errorString());
  connect(server_, &QTcpServer::newConnection, this, &RemoteControl::Accept);
  return {};
}

QString RemoteControl::Address() const {
  if (!server_) return {};
  const QHostAddress address = server_->serverAddress();
  // An IPv6 address has colons of its own; the brackets set it apart from the port.
  const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                           ? QStringLiteral("[%1]").arg(address.toString())
                           : address.toString();
  return QStringLiteral("%1:%2").arg(host).arg(server_->serverPort());
}

void RemoteControl::Accept() {
  // Several connections may be waiting by the time the signal is handled, so the loop takes them
  // until none is left.
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    // With eight clients on the list, a ninth gets one error line and is closed. It never enters
    // clients_, so it has no queue and its input is not read.
    if (clients_.size() >= static_cast<std::size_t>(kMostClients)) {
      Refuse(socket, QByteArrayLiteral("-310,\"System error;too many clients\"\n"));
      continue;
    }
    // Qt's own buffer is bounded as well, so that a client's flood waits in the system's, not here.
    socket->setReadBufferSize(64 * 1024);
    auto client = std::make_unique<Client>();
    client->socket = socket;
    client->authorised = tokenDigest_.isEmpty();
    clients_.push_back(std::move(client));
    // The handlers capture the socket, not the Client, and look the client up when they run,
    // because it may have been erased in between.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { Drop(socket); });
    // A client that never authorises would keep its place for good, and eight of them everyone out.
    if (!tokenDigest_.isEmpty())
      QTimer::singleShot(kTimeToAuthorise, socket, [this, socket] {
        // The timer is tied to the socket and does not fire once that is deleted. A client that
        // has authorised in the meantime is left alone.
        if (const Client* client = Find(socket); client && !client->authorised) Drop(socket);
      });
  }
}

RemoteControl::Client* RemoteControl::Find(QTcpSocket* socket) {
  const auto found = std::find_if(clients_.begin(), clients_.end(),
                                  [socket](const auto& client) { return client->socket == socket; });
  return found == clients_.end() ? nullptr : found->get();
}

bool RemoteControl::Forget(QTcpSocket* socket) {
  const auto found = std::find_if(clients_.begin(), clients_.end(),
                                  [socket](const auto& client) { return client->socket == socket; });
  if (found == clients_.end()) return false;
  // This destroys the Client. A caller that still needs the socket must have copied the pointer
  // out before.
  clients_.erase(found);
  socket->disconnect(this);
  return true;
}

void RemoteControl::Drop(QTcpSocket* socket) {
  // Forget comes first because abort can emit disconnected, which would lead back into Drop. A
  // second call for the same socket finds no client and does nothing.
  if (!Forget(socket)) return;
  socket->abort();
  // Drop may be running inside one of the socket's own signals, so the socket is deleted later,
  // from the event loop.
  socket->deleteLater();
}

void RemoteControl::Refuse(QTcpSocket* socket, const QByteArray& reply) {
  socket->write(reply);
  // The reply goes out before the connection closes.
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  // This closes only after the written bytes have gone. The deletion is connected beforehand
  // because disconnected may be emitted within this very call.
  socket->disconnectFromHost();
}

void RemoteControl::ReadFrom(QTcpSocket* socket) {
  // Each command may read the box, which takes a while: a client's flood is taken a few lines a turn
  // of the event loop, so that the paces, the window and the other clients get their turns between.
  int lines = 0;
  while (socket->bytesAvailable() > 0 || socket->canReadLine()) {
    // The client is looked up anew each round: a call put off by the timer below may find it
    // already forgotten while its socket still waits for deletion.
    Client* client = Find(socket);
    if (!client) return;
    if (lines == kLinesPerTurn) {
      // readyRead announces new bytes only, so those already buffered need a call of their own to
      // be taken up again.
      QTimer::singleShot(0, socket, [this, socket] { ReadFrom(socket); });
      return;
    }
    // A piece may be part of a line; the parts add up in the client's input until one ends with a
    // line feed.
    QByteArray piece = socket->readLine(kLongestLine + 2);
    if (piece.isEmpty()) return;
    const bool ended = piece.endsWith('\n');
    if (ended) piece.chop(1);
    if (!client->discarding) client->input += piece;
    // A line of 5000 bytes comes first as a piece of 4098 without an end: the input is cleared,
    // one error is queued and discarding is set. The remaining bytes are then read but not stored,
    // and the line feed ends the discarding, so the next line is taken normally.
    if (client->input.size() > kLongestLine) {
      client->input.clear();
      client->discarding = true;
      Error(*client, -363,
            QStringLiteral("Input buffer overrun;a line is at most %1 bytes").arg(kLongestLine));
    }
    if (!ended) continue;
    // The line is moved into a local before it is handled, since Line may destroy the client and
    // its input with it.
    const QByteArray line = std::exchange(client->input, {});
    if (std::exchange(client->discarding, false)) continue;
    ++lines;
    if (!Line(*client, line)) return;
    // The replies so far out now, not at the event loop's next turn, once nothing more waits: a
    // client that closes its side after its last command (echo '*IDN?' | nc -N) ends the whole
    // connection with it in Qt, and what the socket still held would be lost.
    if (socket->bytesAvailable() == 0) socket->flush();
  }
}

bool RemoteControl::Line(Client& client, const QByteArray& line) {
  QByteArray text = line;
  if (text.endsWith('\r')) text.chop(1);
  // Until the client is authorised, its line goes to Authorise whole and is never split into
  // commands.
  if (!client.authorised) return Authorise(client, text);
  const QList<ScpiCommand> commands = SplitScpiLine(QString::fromUtf8(text));
  // The count is checked before anything runs, so a line with too many commands has no effect but
  // the error.
  if (commands.size() > kMostCommandsPerLine) {
    Error(client, -223, QStringLiteral("Too much data;at most %1 commands a line").arg(kMostCommandsPerLine));
    return true;
  }
  QByteArray reply;
  for (const ScpiCommand& command : commands) {
    QByteArray answer;
    const bool ok = Command(client, command, answer);
    if (command.query && ok) reply += (reply.isEmpty() ? "" : ";") + answer;
    // The first failure skips the rest of the line, but answers gathered before it are still sent:
    // *OPC?, then FOO, then *OPC? again gives a single "1" and one queued error.
    if (!ok) break;
  }
  return reply.isEmpty() || Send(client, reply + '\n');
}

bool RemoteControl::Authorise(Client& client, const QByteArray& line) {
  const QByteArray trimmed = line.trimmed();
  static const QByteArray kAuth = QByteArrayLiteral("*AUTH");
  // The word must end the line or be followed by white space, so "*AUTHabc" does not count as
  // "*AUTH" with a token.
  if (trimmed.left(kAuth.size()).compare(kAuth, Qt::CaseInsensitive) == 0 &&
      (trimmed.size() == kAuth.size() || std::isspace(static_cast<unsigned char>(trimmed[kAuth.size()])))) {
    if (SameDigest(Digest(trimmed.mid(kAuth.size()).trimmed()), tokenDigest_)) {
      // Success is silent: the client gets no reply to its *AUTH line.
      client.authorised = true;
      return true;
    }
  }
  // The pointer is copied out because Forget destroys the client it is read from.
  QTcpSocket* socket = client.socket;
  Forget(socket);  // the client is gone from here on
  Refuse(socket, QByteArrayLiteral("-203,\"Command protected;the first line must be *AUTH <token>\"\n"));
  return false;
}

void RemoteControl::Error(Client& client, int code, const QString& text) {
  if (client.errors.size() >= kErrorQueueLength) {
    // The seventeenth error overwrites the sixteenth: the oldest fifteen stay, and the last entry
    // says that others were lost.
    client.errors.back() = QStringLiteral("-350,\"Queue overflow\"");
    return;
  }
  client.errors.push_back(QStringLiteral("%1,\"%2\"").arg(code).arg(text));
}

bool RemoteControl::Send(Client& client, const QByteArray& bytes) {
  client.socket->write(bytes);
  // The limit is checked after writing, on all that the socket still holds, so slowly taken
  // replies add up towards it.
  if (client.socket->bytesToWrite() <= kMostUnsent) return true;
  Drop(client.socket);
  return false;
}

bool RemoteControl::ReadValues(Client& client, std::vector<double>& values) {
  if (!acquisition_.BoxPresent()) {
    Error(client, -241, QStringLiteral("Hardware missing;no box"));
    return false;
  }
  const ChannelReading reading = acquisition_.Link().ReadChannels();
  if (!reading) {
    Error(client, -240, QStringLiteral("Hardware error;the box gave no reading"));
    return false;
  }
  channels_.Values(*reading, values);
  return true;
}

// The rows are worked out from the stored samples with the channel table as it is now, so names,
// units and decimals are the present ones. A first row past the end gives the heading line alone.
QByteArray RemoteControl::RecordedRows(std::size_t first) const {
  const std::vector<Channel>& channels = channels_.Channels();
  QByteArray rows = "t/s";
  for (const Channel& channel : channels) rows += ',' + (channel.Name() + '/' + channel.Unit()).toUtf8();
  rows += '\n';
  const SampleStore& samples = time_.Samples();
  std::vector<double> values;
  for (std::size_t row = first; row < samples.Rows(); ++row) {
    channels_.Values(time_.ValuesAt(static_cast<int>(row)), values);
    rows += QByteArray::number(samples.XOf(row), 'f', 3);
    for (std::size_t k = 0; k < channels.size(); ++k) rows += ',' + Number(values[k], channels[k].Decimals());
    rows += '\n';
  }
  return rows;
}

bool RemoteControl::Command(Client& client, const ScpiCommand& command, QByteArray& reply) {
  const QString& header = command.header;
  const qsizetype given = command.parameters.size();
  // known tests the header and the query mark only; is also limits the parameters and queues the
  // error. Asking known first keeps a command with too many parameters from falling through to the
  // undefined header at the end.
  const auto is = [&](const char* pattern, bool query, qsizetype most) {
    if (!ScpiHeaderIs(header, QString::fromLatin1(pattern)) || command.query != query) return false;
    if (given > most) Error(client, -108, QStringLiteral("Parameter not allowed"));
    return given <= most;
  };
  const auto known = [&](const char* pattern, bool query) {
    return ScpiHeaderIs(header, QString::fromLatin1(pattern)) && command.query == query;
  };
  if (known("*IDN", true)) {
    if (!is("*IDN", true, 0)) return false;
    reply = "Morlu,8/12 USB,0," + QCoreApplication::applicationVersion().toUtf8();
    return true;
  }
  if (known("*RST", false)) {
    if (!is("*RST", false, 0)) return false;
    time_.Stop();
    // The remembered duration goes too, so the next start without a parameter uses the default row
    // again.
    startRow_ = -1;
    return true;
  }
  if (known("*CLS", false)) {
    if (!is("*CLS", false, 0)) return false;
    client.errors.clear();
    return true;
  }
  if (known("*OPC", true)) {
    if (!is("*OPC", true, 0)) return false;
    // The answer comes at once; a recording that is still running is not waited for.
    reply = "1";
    return true;
  }
  if (known("SYSTem:ERRor", true) || known("SYSTem:ERRor:NEXT", true)) {
    if (given > 0) return Error(client, -108, QStringLiteral("Parameter not allowed")), false;
    if (client.errors.empty()) {
      reply = "0,\"No error\"";
    } else {
      // The oldest error goes out first, and reading it removes it.
      reply = client.errors.front().toUtf8();
      client.errors.pop_front();
    }
    return true;
  }
  if (known("MEASure:VOLTage", true) || known("MEASure", true)) {
    if (given > 1) return Error(client, -108, QStringLiteral("Parameter not allowed")), false;
    const Channel* channel = &channels_.Numbered(1);
    if (given == 1) {
      const QString name = Unquoted(command.parameters[0]);
      bool number = false;
      const int index = name.toInt(&number);
      channel = nullptr;
      // A number in range picks the channel by position, ahead of any channel with that name. One
      // out of range is still tried as a name below.
      if (number && index >= 1 && index <= static_cast<int>(channels_.Channels().size()))
        channel = &channels_.Numbered(index);
      for (const Channel& each : channels_.Channels())
        if (!channel && (each.Name().compare(name, Qt::CaseInsensitive) == 0)) channel = &each;
      if (!channel)
        return Error(client, -224,
                     QStringLiteral("Illegal parameter value;no channel %1 (1 to %2 or a channel's name)")
                         .arg(name)
                         .arg(channels_.Channels().size())),
               false;
    }
    // The number, not the pointer, is carried across the reading, and the channel is looked up
    // again afterwards for its decimals.
    const int number = channel->number;
    std::vector<double> values;
    if (!ReadValues(client, values)) return false;
    const Channel& read = channels_.Numbered(number);
    reply = Number(values[static_cast<std::size_t>(number - 1)], read.Decimals());
    return true;
  }
  if (known("READ", true)) {
    if (!is("READ", true, 0)) return false;
    std::vector<double> values;
    if (!ReadValues(client, values)) return false;
    const std::vector<Channel>& channels = channels_.Channels();
    for (std::size_t k = 0; k < channels.size(); ++k)
      reply += (k == 0 ? "" : ",") + Number(values[k], channels[k].Decimals());
    return true;
  }
  if (known("RECord:STARt", false)) {
    if (!is("RECord:STARt", false, 1)) return false;
    // Without a parameter the duration of the last accepted start is used, whichever client gave
    // it, or else the default row.
    int row = startRow_ >= 0 ? startRow_ : kTenSecondsRow;
    if (given == 1) {
      row = DurationRow(command.parameters[0]);
      if (row < 0) {
        QStringList seconds;
        for (const int duration : DurationTable) seconds << QString::number(duration / 1000);
        return Error(client, -224,
                     QStringLiteral("Illegal parameter value;a recording lasts one of %1 s")
                         .arg(seconds.join(QStringLiteral(", ")))),
               false;
      }
    }
    if (time_.Running())
      return Error(client, -221, QStringLiteral("Settings conflict;a recording runs")), false;
    // Remembered only after the checks, so a refused start leaves the earlier duration in place.
    startRow_ = row;
    time_.Start(row);
    return true;
  }
  if (known("RECord:STOP", false)) {
    if (!is("RECord:STOP", false, 0)) return false;
    time_.Stop();
    return true;
  }
  if (known("RECord:STATe", true)) {
    if (!is("RECord:STATe", true, 0)) return false;
    // State, stored samples and duration in seconds: "RUN,120,10" is a running recording of 10 s
    // with 120 samples so far.
    reply = (time_.Running() ? "RUN," : "STOP,") + QByteArray::number(time_.Count()) + ',' +
            QByteArray::number(time_.Duration() / 1000);
    return true;
  }
  if (known("RECord:DATA", true)) {
    if (!is("RECord:DATA", true, 1)) return false;
    std::size_t first = 0;
    if (given == 1) {
      bool ok = false;
      const qlonglong from = command.parameters[0].toLongLong(&ok);
      if (!ok || from < 0)
        return Error(client, -224,
                     QStringLiteral("Illegal parameter value;the first row is a number from 0")),
               false;
      first = static_cast<std::size_t>(from);
    }
    // An IEEE 488.2 block of definite length: "#", the length's digit count, the length, the rows.
    const QByteArray rows = RecordedRows(first);
    // The length counts bytes: 1234 bytes of rows give "#41234" and then the rows. The line feed
    // that Line adds after the reply is not counted.
    const QByteArray length = QByteArray::number(rows.size());
    reply = '#' + QByteArray::number(length.size()) + length + rows;
    return true;
  }
  // A known header in the wrong form ends here too: "*RST?" is undefined, because known compares
  // the query mark as well.
  Error(client, -113, QStringLiteral("Undefined header;%1%2").arg(header, command.query ? "?" : ""));
  return false;
}
