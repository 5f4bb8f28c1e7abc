#pragma once
// The program driven from scripts: a TCP server of lines in the SCPI style (as PyVISA's
// TCPIP::host::port::SOCKET and nc speak them), in the window and without one. It reads the box
// through the acquisition's link, names channels as the channel table does and starts, stops and
// reads the time recording; the README lists the commands.
//
// Each client has its own input, its own queue of errors (SYST:ERR?) and its own output. Nothing
// waits for a client: one whose unsent replies pass kMostUnsent is dropped, a line longer than
// kLongestLine is an error and is thrown away, not kept, at most kMostClients are connected at a
// time, and a client's lines are taken kLinesPerTurn at a time, so that a flood of them (each may read
// the box) does not hold up the event loop. A bad command is an error in its own client's queue and touches
// nothing else.
//
// Off the loopback address a token is needed: a client's first line is "*AUTH <token>", compared in
// constant time; a wrong or missing one, or none within kTimeToAuthorise, ends the connection. The
// token is never printed.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ListenSettings.h"
#include "ScpiHeader.h"

class Acquisition;
class ChannelTable;
class QTcpServer;
class QTcpSocket;
class TimeRecording;

class RemoteControl : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMostClients = 8;
  static constexpr qsizetype kLongestLine = 4096;
  static constexpr qint64 kMostUnsent = 4 * 1024 * 1024;
  static constexpr std::size_t kErrorQueueLength = 16;
  static constexpr int kMostCommandsPerLine = 32;
  static constexpr int kLinesPerTurn = 8;  // of one client, in one turn of the event loop
  // For the *AUTH line, with a token.
  static constexpr std::chrono::seconds kTimeToAuthorise{10};

  RemoteControl(Acquisition& acquisition, const ChannelTable& channels, TimeRecording& time,
                QObject* parent = nullptr);
  ~RemoteControl() override;

  // Reads the token file, if one is given, and listens; why not, in English.
  QString Listen(const ListenSettings& settings);
  // "127.0.0.1:5025", "[::1]:5025": where it listens, with the port the system chose.
  QString Address() const;
  int Clients() const { return static_cast<int>(clients_.size()); }

 private:
  struct Client {
    QTcpSocket* socket = nullptr;
    QByteArray input;
    bool discarding = false;  // the rest of an over-long line
    bool authorised = false;
    std::deque<QString> errors;
  };

  void Accept();
  void ReadFrom(QTcpSocket* socket);
  void Drop(QTcpSocket* socket);
  // Takes the client off the list and its signals off this; false for one that is not on it.
  bool Forget(QTcpSocket* socket);
  // Sends the reply, then closes the connection; for a socket that is no client (any more).
  void Refuse(QTcpSocket* socket, const QByteArray& reply);
  Client* Find(QTcpSocket* socket);
  // One line; false when the client has gone with it.
  bool Line(Client& client, const QByteArray& line);
  // One command; a reply for a query, or an error in the queue (false: the rest of the line is skipped).
  bool Command(Client& client, const ScpiCommand& command, QByteArray& reply);
  void Error(Client& client, int code, const QString& text);
  // Sends, or drops a client that does not take its replies; false when dropped.
  bool Send(Client& client, const QByteArray& bytes);
  bool Authorise(Client& client, const QByteArray& line);

  // Each channel's value in its unit, from a fresh reading; false after an error.
  bool ReadValues(Client& client, std::vector<double>& values);
  QByteArray RecordedRows(std::size_t first) const;

  Acquisition& acquisition_;
  const ChannelTable& channels_;
  TimeRecording& time_;
  QTcpServer* server_ = nullptr;
  std::vector<std::unique_ptr<Client>> clients_;
  QByteArray tokenDigest_;  // the token's SHA-256; empty when none is needed
  int startRow_ = -1;       // the duration row REC:STAR uses without a parameter
};
