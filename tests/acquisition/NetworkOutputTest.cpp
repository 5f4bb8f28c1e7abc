// The network outputs against real servers started here on the loopback address: Debian's mosquitto
// (with a password file) and influxd 1.x (with authentication), each on a free port with its files in
// a temporary directory. InfluxDB 2.x, which Debian lacks, is stood in for by a small HTTP server
// that records the requests. The suite runs in a German session (LANG=de_DE.UTF-8): no number may
// take a decimal comma from it.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimeZone>
#include <QUrlQuery>
#include <functional>
#include <future>
#include <mutex>
#include <set>

#include "InfluxOutput.h"
#include "MqttOutput.h"
#include "TempDirectory.h"
#include "Watchdog.h"

// A failed comparison of texts shows the texts.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

using namespace std::chrono_literals;

// Runs the event loop (process output, sockets) until done() holds or the time is up.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 10000) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

bool Accepts(quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  return socket.waitForConnected(200);
}

QString Text(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// A server program of the test's own, ended with SIGTERM when it goes.
class Server {
 public:
  ~Server() { Stop(); }
  void Start(const QString& program, const QStringList& arguments, quint16 port) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, arguments);
    ASSERT_TRUE(process_.waitForStarted()) << program.toStdString();
    ASSERT_TRUE(WaitUntil([port] { return Accepts(port); }))
        << program.toStdString() << ": " << process_.readAll().toStdString();
  }
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(1000);
  }
  void Signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }

 private:
  QProcess process_;
};

// mosquitto on a free port, with its sessions kept across a restart, and two users: one who may read
// and write what is under lab/, and a guest who may only read it.
class Broker {
 public:
  static constexpr char kUser[] = "box";
  static constexpr char kPassword[] = "s3cret-mqtt";
  static constexpr char kGuest[] = "guest";

  Broker() {
    const QString passwords = Text(directory / "passwords");
    for (const QStringList& user : {QStringList{"-c", "-b", passwords, kUser, kPassword},
                                    QStringList{"-b", passwords, kGuest, kPassword}}) {
      QProcess made;
      made.start("mosquitto_passwd", user);
      made.waitForFinished();
    }
    Allow("lab/#");
    // Run as root, mosquitto would change to its own user, who cannot read this directory.
    const passwd* user = ::getpwuid(::geteuid());
    WriteAll(directory / "mosquitto.conf",
             "listener " + std::to_string(port) + " 127.0.0.1\nallow_anonymous false\npassword_file " +
                 passwords.toStdString() + "\nacl_file " + (directory / "acl").string() +
                 "\npersistence true\npersistence_location " + directory.Path().string() + "/\nuser " +
                 (user ? user->pw_name : "mosquitto") + "\n");
    Start();
  }
  void Start() { server.Start("/usr/sbin/mosquitto", {"-c", Text(directory / "mosquitto.conf")}, port); }
  // What the user may read and write; a running broker reads it again on SIGHUP.
  void Allow(const std::string& topics) {
    WriteAll(directory / "acl", std::string("user ") + kUser + "\ntopic readwrite " + topics + "\nuser " +
                                    kGuest + "\ntopic read lab/#\n");
  }
  void Reload() { server.Signal(SIGHUP); }
  void Stop() { server.Stop(); }
  QString Url(const QString& topic) const { return QString("mqtt://127.0.0.1:%1/%2").arg(port).arg(topic); }
  QStringList Login() const {
    return {"-h", "127.0.0.1", "-p", QString::number(port), "-u", kUser, "-P", kPassword};
  }

  TempDirectory directory;
  quint16 port = FreePort();
  Server server;
};

// mosquitto_sub on a topic, with a session of its own that the broker keeps while it is away.
class Subscriber {
 public:
  Subscriber(const Broker& broker, const QString& topic, const QStringList& more = {}) {
    process_.start(
        "mosquitto_sub",
        broker.Login() +
            QStringList{"-t", topic, "-q", "1", "-c", "-i", "test-" + QString::number(::getpid())} + more);
    EXPECT_TRUE(process_.waitForStarted());
  }
  ~Subscriber() {
    process_.kill();
    process_.waitForFinished();
  }
  QStringList Lines() {
    text_ += QString::fromUtf8(process_.readAllStandardOutput());
    QStringList lines = text_.split('\n');
    lines.removeLast();
    return lines;
  }
  QProcess& Process() { return process_; }

 private:
  QProcess process_;
  QString text_;
};

// The first message retained on the topic, or what mosquitto_sub says when none comes.
QString Retained(const Broker& broker, const QString& topic) {
  QProcess process;
  process.start("mosquitto_sub", broker.Login() + QStringList{"-t", topic, "-C", "1", "-W", "5"});
  process.waitForFinished(8000);
  return QString::fromUtf8(process.readAll()).trimmed();
}

// A synchronous HTTP request; the status and the body.
std::pair<int, QByteArray> Http(const QUrl& url, const QByteArray& post = {}, const QByteArray& basic = {}) {
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  if (!basic.isEmpty()) request.setRawHeader("Authorization", "Basic " + basic.toBase64());
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  QNetworkReply* reply = post.isNull() ? manager.get(request) : manager.post(request, post);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  reply->deleteLater();
  return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

// influxd 1.x on a free port with authentication, an admin and the database "lab".
class Influx {
 public:
  static constexpr char kLogin[] = "admin:s3cret-influx";

  Influx() {
    const std::string dir = directory.Path().string();
    WriteAll(
        directory / "influxdb.conf",
        "reporting-disabled = true\nbind-address = \"127.0.0.1:" + std::to_string(FreePort()) +
            "\"\n[meta]\ndir = \"" + dir + "/meta\"\n[data]\ndir = \"" + dir + "/data\"\nwal-dir = \"" + dir +
            "/wal\"\nquery-log-enabled = false\n[http]\nbind-address = \"127.0.0.1:" + std::to_string(port) +
            "\"\nauth-enabled = true\nlog-enabled = false\n[logging]\nlevel = \"error\"\n");
    server.Start("influxd", {"-config", Text(directory / "influxdb.conf")}, port);
    // The first user may be made without logging in.
    Query("CREATE USER admin WITH PASSWORD 's3cret-influx' WITH ALL PRIVILEGES");
    Query("CREATE DATABASE lab");
  }
  QJsonObject Query(const QString& statement) const {
    QUrlQuery query;
    query.addQueryItem("db", "lab");
    query.addQueryItem("epoch", "ms");  // whole milliseconds, as the file has them
    query.addQueryItem("q", statement);
    QUrl url(QString("http://127.0.0.1:%1/query").arg(port));
    const auto [status, body] = Http(url, query.toString(QUrl::FullyEncoded).toUtf8(), kLogin);
    EXPECT_EQ(status, 200) << statement.toStdString() << ": " << body.toStdString();
    return QJsonDocument::fromJson(body).object();
  }
  // The values of the measurement's only series, each a row of the columns.
  QJsonArray Points() const {
    return Query("SELECT * FROM morlu812")["results"][0]["series"][0]["values"].toArray();
  }
  QString Url(const QString& database = "lab") const {
    return QString("http://127.0.0.1:%1/write?db=%2").arg(port).arg(database);
  }

  TempDirectory directory;
  quint16 port = FreePort();
  Server server;
};

struct Outcome {
  int exitCode;
  QString err;
};

class NetworkOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteAll(directory / "mqtt.auth", std::string(Broker::kUser) + ':' + Broker::kPassword + '\n');
    WriteAll(directory / "guest.auth", std::string(Broker::kGuest) + ':' + Broker::kPassword + '\n');
    WriteAll(directory / "influx.auth", std::string(Influx::kLogin) + '\n');
  }

  void Start(QProcess& process, const QStringList& arguments) const {
    process.setWorkingDirectory(Text(directory.Path()));
    // The settings file is the test's, where it has written one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", Text(directory.Path() / "config"));
    process.setProcessEnvironment(environment);
    process.start(MORLU812_PROGRAM, QStringList{"--simulate"} + arguments);
    ASSERT_TRUE(process.waitForStarted());
  }
  // Runs the program to its end, keeping the event loop going for the servers of the test.
  Outcome Execute(const QStringList& arguments, int milliseconds = 20000) const {
    QProcess process;
    Start(process, arguments);
    EXPECT_TRUE(WaitUntil([&] { return process.state() == QProcess::NotRunning; }, milliseconds))
        << arguments.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
  }
  QStringList FileRows(const std::string& name = "log.csv") const {
    QStringList lines = FileLines(name);
    lines.removeFirst();  // the header
    return lines;
  }
  QStringList FileLines(const std::string& name = "log.csv") const {
    QStringList lines = QString::fromStdString(ReadAll(directory / name)).split('\n');
    lines.removeLast();  // after the last line end
    return lines;
  }
  void WriteChannels(const std::string& section) const {
    std::filesystem::create_directories(directory / "config");
    WriteAll(directory / "config/MORLU812.INI", "[Kanaele]\n" + section);
  }
  QString Auth(const char* name) const { return Text(directory / name); }

  TempDirectory directory;
};

// Channels with names and units whose column heads need escaping in JSON and in line protocol (a
// backslash, spaces, an equals sign, characters beyond ASCII), one of them twice, and the names their
// values go by in JSON and in InfluxDB.
constexpr char kChannels[] =
    "Name1=Kessel 1=vorn\\hinten\nUnit1=°C\nFactor1=100\nOffset1=0\n"
    "Name2=Kessel 1=vorn\\hinten\nUnit2=°C\nFactor2=100\nOffset2=-10\n"
    "Name3=\nUnit3=m³/h\nFactor3=2.5\nOffset3=-1.25\n";
const QStringList kUnitHeads = {R"(Kessel 1=vorn\hinten/°C)", R"(Kessel 1=vorn\hinten/°C)", "Ch3/m³/h"};
const QStringList kUnitJsonKeys = {R"("Kessel 1=vorn\\hinten/°C")", R"("Kessel 1=vorn\\hinten (Ch2)/°C")",
                                   R"("Ch3/m³/h")"};
const QStringList kUnitFields = {R"(Kessel 1=vorn\hinten/°C)", R"(Kessel 1=vorn\hinten (Ch2)/°C)",
                                 "Ch3/m³/h"};

// The JSON message the broker should carry for a row of the file, value for value: the volts, then
// the values in the units.
QString MessageFor(const QString& row) {
  const QStringList fields = row.split(',');
  QString message = QString(R"({"utc":"%1","t":%2,"unit":"V")").arg(fields[0], fields[1]);
  for (int channel = 1; channel <= 8; ++channel)
    message += QString(R"(,"Ch%1":%2)").arg(channel).arg(fields[channel + 1]);
  for (qsizetype i = 10; i < fields.size(); ++i) message += ',' + kUnitJsonKeys[i - 10] + ':' + fields[i];
  return message + '}';
}

// The file's row that an InfluxDB point stands for: its time cut to milliseconds, t, the volts and
// the values in the units with the decimals the file gives them (decimalsOf, a row of the file).
QString RowFor(const QJsonArray& point, const QStringList& columns, const QString& decimalsOf) {
  const auto at = [&](const QString& name) { return point[columns.indexOf(name)]; };
  QString row = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(at("time").toDouble()), QTimeZone::utc())
                    .toString("yyyy-MM-ddTHH:mm:ss.zzzZ");
  row += ',' + QString::number(at("t").toDouble(), 'f', 3);
  for (int channel = 1; channel <= 8; ++channel)
    row += ',' + QString::number(at(QString("Ch%1").arg(channel)).toDouble(), 'f', 3);
  const QStringList shape = decimalsOf.split(',');
  for (qsizetype i = 10; i < shape.size(); ++i) {
    const qsizetype point = shape[i].indexOf('.');
    row += ',' + QString::number(at(kUnitFields[i - 10]).toDouble(), 'f',
                                 point < 0 ? 0 : static_cast<int>(shape[i].size() - point - 1));
  }
  return row;
}

// Each of the file's rows arrived at the broker as its message (after the first skip messages) and is
// in the database, and nothing else.
void ExpectEveryRowArrived(const QStringList& fileRows, Subscriber& rows, const Influx& influx,
                           qsizetype skip = 0) {
  std::set<QString> expected;
  for (const QString& row : fileRows) expected.insert(MessageFor(row));
  std::set<QString> received;
  EXPECT_TRUE(WaitUntil([&] {
    const QStringList lines = rows.Lines().mid(skip);
    received = {lines.begin(), lines.end()};
    return received.size() >= expected.size();
  }));
  EXPECT_EQ(received, expected);

  const QJsonObject series = influx.Query("SELECT * FROM morlu812")["results"][0]["series"][0].toObject();
  QStringList columns;
  for (const QJsonValue& column : series["columns"].toArray()) columns << column.toString();
  std::set<QString> stored;
  for (const QJsonValue& point : series["values"].toArray())
    stored.insert(RowFor(point.toArray(), columns, fileRows.first()));
  EXPECT_EQ(stored, std::set<QString>(fileRows.begin(), fileRows.end()));
}

// Every row of a 10 s log at 10 ms arrives at the broker and in the database, exactly as the file
// has it, the values in the channels' units under their column heads; at the end the status says
// offline.
TEST_F(NetworkOutputTest, EveryRowOfATenSecondLogArrives) {
  const Watchdog watchdog(50);
  WriteChannels(kChannels);
  Broker broker;
  Influx influx;
  Subscriber rows(broker, "lab/box1");
  const Outcome run = Execute({"--log", "log.csv", "--interval", "10ms", "--duration", "10s", "--mqtt",
                               broker.Url("lab/box1"), "--mqtt-auth", Auth("mqtt.auth"), "--influx",
                               influx.Url(), "--influx-auth", Auth("influx.auth")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList fileRows = FileRows();
  ASSERT_GE(fileRows.size(), 500) << run.err.toStdString();
  ASSERT_EQ(FileLines().first(),
            "utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Ch6/V,Ch7/V,Ch8/V," + kUnitHeads.join(','));
  const QString count = QString::number(fileRows.size());
  EXPECT_TRUE(run.err.contains(broker.Url("lab/box1") + ": " + count + " rows delivered, none lost\n"))
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(influx.Url() + "&precision=ns: " + count + " rows delivered, none lost\n"))
      << run.err.toStdString();
  EXPECT_FALSE(run.err.contains("s3cret")) << run.err.toStdString();

  ExpectEveryRowArrived(fileRows, rows, influx);
  EXPECT_EQ(Retained(broker, "lab/box1/status"), "offline");
}

// The math channels go to the broker and the database as the file has them, under their column
// heads; a gap is null in JSON and a point without the field. --no-math leaves them out.
TEST_F(NetworkOutputTest, MathChannelsArriveAsTheFileHasThem) {
  const Watchdog watchdog(30);
  std::filesystem::create_directories(directory / "config");
  // Channel 6 is 2.500 V, channel 8 is 4.095 V.
  WriteAll(directory / "config/MORLU812.INI",
           "[Rechenkanaele]\nName1=Spanne\nUnit1=V\nExpression1=Ch8 - Ch6\n"
           "Name2=Lücke\nUnit2=\nExpression2=sqrt(Ch6 - Ch8)\n");
  Broker broker;
  Influx influx;
  Subscriber rows(broker, "lab/box1");
  const QStringList outputs = {"--simulate",
                               "--interval",
                               "10ms",
                               "--count",
                               "3",
                               "--mqtt",
                               broker.Url("lab/box1"),
                               "--mqtt-auth",
                               Auth("mqtt.auth"),
                               "--influx",
                               influx.Url(),
                               "--influx-auth",
                               Auth("influx.auth")};
  const Outcome run = Execute(QStringList{"--log", "log.csv", "--channels", "8"} + outputs);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  ASSERT_EQ(FileLines().first(), "utc,t/s,Ch8/V,Spanne/V,Lücke");
  for (const QString& row : FileRows()) EXPECT_TRUE(row.endsWith(",4.095,1.595,")) << row.toStdString();
  EXPECT_TRUE(WaitUntil([&] { return rows.Lines().size() >= 3; }));
  for (const QString& message : rows.Lines())
    EXPECT_TRUE(message.endsWith(R"("Ch8":4.095,"Spanne/V":1.595,"Lücke":null})")) << message.toStdString();
  const QJsonObject series = influx.Query("SELECT * FROM morlu812")["results"][0]["series"][0].toObject();
  QStringList columns;
  for (const QJsonValue& column : series["columns"].toArray()) columns << column.toString();
  EXPECT_TRUE(columns.contains("Spanne/V")) << columns.join(' ').toStdString();
  EXPECT_FALSE(columns.contains("Lücke"));
  const QJsonArray points = series["values"].toArray();
  ASSERT_EQ(points.size(), 3);
  for (const QJsonValue& point : points) EXPECT_EQ(point[columns.indexOf("Spanne/V")].toDouble(), 1.595);

  const Outcome without =
      Execute(QStringList{"--log", "plain.csv", "--channels", "8", "--no-math"} + outputs);
  ASSERT_EQ(without.exitCode, 0) << without.err.toStdString();
  EXPECT_EQ(FileLines("plain.csv").first(), "utc,t/s,Ch8/V");
  EXPECT_TRUE(WaitUntil([&] { return rows.Lines().size() >= 6; }));
  for (const QString& message : rows.Lines().mid(3))
    EXPECT_TRUE(message.endsWith(R"("Ch8":4.095})")) << message.toStdString();
}

// The window logs as the headless log does (--window): the same header and rows in the file, each of
// them at the broker and in the database under the same names, while the window's own paces read the
// same box. SIGTERM ends the log with its summary and the outputs' last flush, then the program.
TEST_F(NetworkOutputTest, TheWindowFeedsTheSameOutputsAsTheHeadlessLog) {
  const Watchdog watchdog(50);
  WriteChannels(kChannels);
  WriteAll(directory / "Max186_a.bin", "");  // the simulated box takes any image; the window asks for one
  Broker broker;
  Influx influx;
  Subscriber rows(broker, "lab/box1");
  const QStringList outputs{
      "--log",       "log.csv",         "--interval", "20ms",       "--mqtt",        broker.Url("lab/box1"),
      "--mqtt-auth", Auth("mqtt.auth"), "--influx",   influx.Url(), "--influx-auth", Auth("influx.auth")};
  const Outcome headless = Execute(outputs + QStringList{"--count", "3"});
  ASSERT_EQ(headless.exitCode, 0) << headless.err.toStdString();
  const QStringList headlessLines = FileLines();
  std::filesystem::remove(directory / "log.csv");
  WaitUntil([&] { return rows.Lines().size() >= 3; });
  const QStringList headlessMessages = rows.Lines();
  const QJsonArray headlessPoints = influx.Points();
  influx.Query("DROP SERIES FROM morlu812");

  QProcess window;
  Start(window, outputs + QStringList{"--window", "-platform", "offscreen"});
  ASSERT_TRUE(WaitUntil([&] {
    return std::filesystem::exists(directory / "log.csv") && FileRows().size() >= 50;
  })) << QString::fromLocal8Bit(window.readAllStandardError()).toStdString();
  ::kill(static_cast<pid_t>(window.processId()), SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return window.state() == QProcess::NotRunning; }));
  const QString err = QString::fromLocal8Bit(window.readAllStandardError());
  EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(window.exitCode(), 0) << err.toStdString();

  const QStringList fileRows = FileRows();
  ASSERT_EQ(FileLines().first(), headlessLines.first());
  const QString count = QString::number(fileRows.size());
  EXPECT_TRUE(err.contains(QRegularExpression("morlu812: " + count + R"( rows in \d+\.\d{3} s to log.csv)")))
      << err.toStdString();
  EXPECT_TRUE(err.contains(broker.Url("lab/box1") + ": " + count + " rows delivered, none lost\n"))
      << err.toStdString();
  EXPECT_TRUE(err.contains(influx.Url() + "&precision=ns: " + count + " rows delivered, none lost\n"))
      << err.toStdString();

  // The headless log's rows and messages are the same shape: its message for each of its rows.
  for (qsizetype i = 1; i < headlessLines.size(); ++i)
    EXPECT_EQ(headlessMessages.value(i - 1), MessageFor(headlessLines[i]));
  EXPECT_EQ(headlessPoints.size(), 3);
  ExpectEveryRowArrived(fileRows, rows, influx, headlessMessages.size());
  EXPECT_EQ(Retained(broker, "lab/box1/status"), "offline");
}

// The broker goes away for 2 s in the middle of a log: the rows wait and arrive when it is back, or
// are counted as lost; what happened is said.
TEST_F(NetworkOutputTest, ABrokerThatStopsAndStartsAgainGetsTheRowsThatWaited) {
  const Watchdog watchdog(50);
  Broker broker;
  Subscriber rows(broker, "lab/box1");
  ASSERT_TRUE(WaitUntil([&] { return rows.Process().state() == QProcess::Running; }));
  QProcess program;
  Start(program, {"--log", "log.csv", "--interval", "10ms", "--duration", "6s", "--mqtt",
                  broker.Url("lab/box1"), "--mqtt-auth", Auth("mqtt.auth")});
  WaitUntil([] { return false; }, 2000);
  broker.Stop();
  WaitUntil([] { return false; }, 2000);
  broker.Start();
  ASSERT_TRUE(WaitUntil([&] { return program.state() == QProcess::NotRunning; }, 20000));
  const QString err = QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(err.contains("is away (")) << err.toStdString();
  EXPECT_TRUE(
      err.contains(QRegularExpression(R"(reached the broker again after \d+\.\d s; \d+ rows waited)")))
      << err.toStdString();

  const QStringList fileRows = FileRows();
  const QRegularExpression summary(R"(lab/box1: (\d+) rows delivered, (none|\d+) lost)");
  const QRegularExpressionMatch said = summary.match(err);
  ASSERT_TRUE(said.hasMatch()) << err.toStdString();
  const int delivered = said.captured(1).toInt();
  const int lost = said.captured(2) == "none" ? 0 : said.captured(2).toInt();
  EXPECT_EQ(delivered + lost, fileRows.size()) << err.toStdString();
  // QoS 1 may bring a row twice, never none that the broker confirmed.
  std::set<QString> received;
  WaitUntil([&] {
    const QStringList lines = rows.Lines();
    received = {lines.begin(), lines.end()};
    return static_cast<int>(received.size()) >= delivered;
  });
  EXPECT_EQ(static_cast<int>(received.size()), delivered);
  for (const QString& row : fileRows.mid(0, 5))
    EXPECT_TRUE(received.count(MessageFor(row))) << row.toStdString();
}

// The status topic says online while the log runs; a program that is killed leaves its last will.
// SIGTERM with the broker away ends the log after a last attempt of at most 2 s, the rows that did not
// go counted.
TEST_F(NetworkOutputTest, StatusLastWillAndAnEndWithTheBrokerAway) {
  const Watchdog watchdog(40);
  Broker broker;
  QProcess program;
  Start(program, {"--mqtt", broker.Url("lab/box1"), "--mqtt-auth", Auth("mqtt.auth")});
  EXPECT_TRUE(WaitUntil([&] { return Retained(broker, "lab/box1/status") == "online"; }));
  ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
  program.waitForFinished();
  EXPECT_TRUE(WaitUntil([&] { return Retained(broker, "lab/box1/status") == "offline"; }));
  // Alone, without --log, no file was made: the directory holds the three auth files only.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path()), {}), 3);

  QProcess last;
  Start(last, {"--mqtt", broker.Url("lab/box1"), "--mqtt-auth", Auth("mqtt.auth"), "--interval", "10ms"});
  EXPECT_TRUE(WaitUntil([&] { return Retained(broker, "lab/box1/status") == "online"; }));
  broker.Stop();
  QString err;
  EXPECT_TRUE(WaitUntil([&] {
    err += QString::fromLocal8Bit(last.readAllStandardError());
    return err.contains("is away");
  })) << err.toStdString();
  WaitUntil([] { return false; }, 300);  // rows that wait
  QElapsedTimer ending;
  ending.start();
  ::kill(static_cast<pid_t>(last.processId()), SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return last.state() == QProcess::NotRunning; }, 5000));
  // The last attempt is bounded by 2 s; the margin is for a loaded two-core machine, and a log that
  // waited for the broker without a bound would still be running at the 5 s above.
  EXPECT_LT(ending.elapsed(), 4000);
  err += QString::fromLocal8Bit(last.readAllStandardError());
  EXPECT_EQ(last.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(
      err.contains(QRegularExpression(R"(lab/box1: \d+ rows? delivered, (\d+) lost \(0 to a full queue, 0 )"
                                      R"(refused by the server, \1 undelivered at the end\)\n)")))
      << err.toStdString();
}

// What stops the log before it begins: status 2 for a bad command line, 1 for a server that cannot be
// used; the message names the option, the secret never shows, and no file is made.
TEST_F(NetworkOutputTest, StartFailuresSayWhichOptionAndWhy) {
  const Watchdog watchdog(50);
  Broker broker;
  Influx influx;
  WriteAll(directory / "wrong.auth", std::string(Broker::kUser) + ":wrong-s3cret\n");
  WriteAll(directory / "influx-wrong.auth", "admin:wrong-s3cret\n");
  const QString closed = QString("mqtt://127.0.0.1:%1/lab").arg(FreePort());
  struct {
    QStringList arguments;
    int status;
    QString message;
  } cases[] = {
      {{"--mqtt", broker.Url("lab"), "--mqtt-auth", Auth("wrong.auth")},
       1,
       QString(
           "--mqtt: the broker at 127.0.0.1:%1 refused the connection (Not authorized); check the user and "
           "password in --mqtt-auth")
           .arg(broker.port)},
      {{"--mqtt", closed}, 1, "--mqtt: cannot reach the broker at 127.0.0.1:"},
      {{"--mqtt", broker.Url("lab"), "--mqtt-auth", Auth("missing.auth")},
       1,
       "--mqtt-auth: " + Auth("missing.auth") + ": cannot be read"},
      {{"--influx", influx.Url(), "--influx-auth", Auth("influx-wrong.auth")},
       1,
       "--influx: the server refused to take rows (HTTP 401: authorization failed); check the credentials"},
      {{"--influx", influx.Url("nowhere"), "--influx-auth", Auth("influx.auth")},
       1,
       R"(--influx: the server refused to take rows (HTTP 404: database not found: "nowhere"))"},
      {{"--influx", QString("http://127.0.0.1:%1/write?db=lab").arg(FreePort())},
       1,
       "--influx: cannot reach the server at 127.0.0.1:"},
      {{"--mqtt", "http://127.0.0.1/lab"}, 2, "--mqtt: 'http:' is not a scheme of MQTT"},
      {{"--mqtt", "mqtt://box:s3cret@127.0.0.1/lab"},
       2,
       "--mqtt: a user or password does not belong in the URL"},
      {{"--mqtt", "mqtt://127.0.0.1"}, 2, "--mqtt: 'mqtt://127.0.0.1' names no topic"},
      {{"--mqtt", "mqtt://127.0.0.1/lab/+/box"}, 2, "--mqtt: the topic 'lab/+/box' holds a wildcard"},
      {{"--influx", "http://127.0.0.1:8086/query?db=lab"},
       2,
       "--influx: 'http://127.0.0.1:8086/query?db=lab' is no write URL"},
      {{"--influx", "http://127.0.0.1/write?db=lab&p=s3cret"},
       2,
       "--influx: a user, password or token does not belong"},
      {{"--influx", "http://127.0.0.1/write?db=lab&precision=ms"},
       2,
       "--influx: precision=ms: the rows carry nanosecond"},
      {{"--influx", "http://127.0.0.1/api/v2/write?org=lab"},
       2,
       "--influx: 'http://127.0.0.1/api/v2/write?org=lab' lacks org=NAME&bucket=NAME"},
      {{"--mqtt-auth", Auth("mqtt.auth")}, 2, "--mqtt-auth needs --mqtt"},
      {{"--read", "--influx", influx.Url()}, 2, "--read and --influx exclude each other"},
  };
  for (const auto& c : cases) {
    const Outcome run = Execute(c.arguments + QStringList{"--log", "x.csv", "--count", "3"});
    EXPECT_EQ(run.exitCode, c.status) << c.message.toStdString();
    EXPECT_TRUE(run.err.contains("morlu812: " + c.message)) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("s3cret")) << run.err.toStdString();
    EXPECT_FALSE(std::filesystem::exists(directory / "x.csv")) << c.message.toStdString();
  }
}

// A topic the broker's access rules do not let the user publish on: MQTT 5's acknowledgement says so,
// and the log ends at its first row with the cause and status 1, the refused rows counted as lost,
// never as delivered nor as a broker that is away. The status topic, refused too, is said once.
TEST_F(NetworkOutputTest, ATopicTheBrokerDeniesEndsTheLogAtItsFirstRow) {
  const Watchdog watchdog(30);
  Broker broker;
  Subscriber rows(broker, "lab/#");
  ASSERT_TRUE(WaitUntil([&] { return rows.Process().state() == QProcess::Running; }));
  const Outcome run = Execute({"--log", "log.csv", "--mqtt", broker.Url("lab/box1"), "--mqtt-auth",
                               Auth("guest.auth"), "--interval", "10ms", "--count", "500"});
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  const QString denied = "Not authorized: the broker's access rules do not let the user 'guest' publish on ";
  const QString ended =
      QString(
          "morlu812: --mqtt: the broker at 127.0.0.1:%1 refused the first row (%2'lab/box1'); "
          "the log ends\n")
          .arg(broker.port)
          .arg(denied);
  EXPECT_TRUE(run.err.contains(ended)) << run.err.toStdString();
  EXPECT_EQ(run.err.count("refuses the status (" + denied + "'lab/box1/status'); lab/box1/status does not"),
            1)
      << run.err.toStdString();
  EXPECT_FALSE(run.err.contains("away")) << run.err.toStdString();
  const qsizetype written = FileRows().size();
  EXPECT_LT(written, 500);
  EXPECT_TRUE(
      run.err.contains(QString("lab/box1: 0 rows delivered, %1 lost (0 to a full queue, ").arg(written)))
      << run.err.toStdString();
  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(rows.Lines(), QStringList{});
}

// The access rules changed under a running log (the broker reads them again on SIGHUP): the rows it
// refuses meanwhile are counted as lost and said, once when it begins and once when it ends; every
// other row is delivered.
TEST_F(NetworkOutputTest, RowsRefusedMidLogAreCountedAndSaid) {
  const Watchdog watchdog(30);
  Broker broker;
  MqttTarget target;
  ASSERT_EQ(ReadMqttUrl(broker.Url("lab/box1").toStdString(), target), "");
  std::mutex mutex;
  QStringList said;
  MqttOutput output(target, Auth("mqtt.auth").toStdString(), {}, [&](const std::string& line) {
    const std::lock_guard lock(mutex);
    said << QString::fromStdString(line);
  });
  ASSERT_EQ(output.Start(), "");
  const auto saidSoFar = [&] {
    const std::lock_guard lock(mutex);
    return said.join('\n');
  };
  // A row every 10 ms until what is awaited is said.
  int offered = 0;
  const auto offer = [&] {
    output.Offer({std::chrono::system_clock::now(), std::chrono::milliseconds(10 * offered++), {}});
  };
  const auto offerUntil = [&](const QString& awaited) {
    return WaitUntil([&] {
      offer();
      QThread::msleep(10);
      return saidSoFar().contains(awaited);
    });
  };
  while (offered < 10) offer();
  ASSERT_TRUE(WaitUntil([&] { return output.Delivered() == 10; }));
  broker.Allow("lab/other/#");
  broker.Reload();
  EXPECT_TRUE(offerUntil("refuses the rows")) << saidSoFar().toStdString();
  broker.Allow("lab/#");
  broker.Reload();
  EXPECT_TRUE(offerUntil("takes rows again")) << saidSoFar().toStdString();
  output.Finish(2s);

  const QRegularExpressionMatch summary =
      QRegularExpression(
          R"(: (\d+) rows delivered, (\d+) lost \(0 to a full queue, \2 refused by the server, 0 )"
          R"(undelivered at the end\)$)")
          .match(QString::fromStdString(output.Summary()));
  ASSERT_TRUE(summary.hasMatch()) << output.Summary();
  EXPECT_EQ(summary.captured(1).toInt() + summary.captured(2).toInt(), offered);
  EXPECT_GT(summary.captured(1).toInt(), 10);
  EXPECT_EQ(saidSoFar().count(
                "refuses the rows (Not authorized: the broker's access rules do not let the user 'box' "
                "publish on 'lab/box1'); they are counted as lost until it takes them again"),
            1)
      << saidSoFar().toStdString();
  EXPECT_TRUE(saidSoFar().contains("the broker takes rows again; " + summary.captured(2) +
                                   " were refused meanwhile and are counted as lost"))
      << saidSoFar().toStdString();
  EXPECT_FALSE(saidSoFar().contains("away")) << saidSoFar().toStdString();
}

// A broker of MQTT 3.1.1 acknowledges a row it refuses like one it takes: the first row is read back
// from the topic, and one that does not come back is said. Here two clients at once, the guest and a
// user who may publish, against mosquitto asked in 3.1.1.
TEST_F(NetworkOutputTest, WithMqtt311TheFirstRowIsReadBack) {
  const Watchdog watchdog(30);
  Broker broker;
  MqttTarget target;
  ASSERT_EQ(ReadMqttUrl(broker.Url("lab/box1").toStdString(), target), "");
  std::mutex mutex;
  QStringList said[2];
  std::vector<std::unique_ptr<MqttOutput>> outputs;
  for (const char* auth : {"guest.auth", "mqtt.auth"}) {
    QStringList& lines = said[outputs.size()];
    outputs.push_back(std::make_unique<MqttOutput>(
        target, Auth(auth).toStdString(), NetworkRowShape{},
        [&](const std::string& line) {
          const std::lock_guard lock(mutex);
          lines << QString::fromStdString(line);
        },
        10, MqttProtocol::V311));
    ASSERT_EQ(outputs.back()->Start(), "");
  }
  // Rows that differ, so that the guest, who may read the topic, does not take the other's row for its own.
  for (std::size_t i = 0; i < outputs.size(); ++i)
    outputs[i]->Offer({std::chrono::system_clock::now(), std::chrono::milliseconds(i), {}});
  const auto saidBy = [&](int output) {
    const std::lock_guard lock(mutex);
    return said[output].join('\n');
  };
  ASSERT_TRUE(WaitUntil([&] { return saidBy(0).contains("did not come back"); }, 8000))
      << saidBy(0).toStdString();
  for (const auto& output : outputs) output->Finish(500ms);
  EXPECT_TRUE(
      saidBy(0).contains(": the first row did not come back from the broker within 5 s: its access rules "
                         "may keep the user 'guest' from publishing on 'lab/box1' (or from reading it)"))
      << saidBy(0).toStdString();
  EXPECT_FALSE(saidBy(1).contains("did not come back")) << saidBy(1).toStdString();
  for (int output : {0, 1})
    EXPECT_TRUE(
        saidBy(output).contains("the broker speaks MQTT 3.1.1, which acknowledges a row it refuses like "
                                "one it takes"))
        << saidBy(output).toStdString();
  EXPECT_EQ(outputs[1]->Delivered(), 1);
}

// A broker that speaks nothing newer than MQTT 3.1.1 refuses an MQTT 5 CONNECT; the client asks again
// in 3.1.1. Stood in for by a server that answers as such a broker does.
TEST_F(NetworkOutputTest, ABrokerOfMqtt311IsAskedAgainInItsProtocol) {
  const Watchdog watchdog(20);
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  QList<int> levels;  // the protocol level of each CONNECT
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = server.nextPendingConnection();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [&levels, socket] {
      const QByteArray packet = socket->readAll();
      qsizetype at = 1;  // past the remaining length, then the protocol's name "MQTT"
      while (at < packet.size() && (packet[at] & 0x80)) ++at;
      at += 1 + 6;
      if (at >= packet.size() || levels.size() == 2) return;
      levels << packet[at];
      // CONNACK: refused for an unacceptable protocol version, or accepted.
      socket->write(packet[at] == 5 ? QByteArray("\x20\x02\x00\x01", 4) : QByteArray("\x20\x02\x00\x00", 4));
    });
  });
  MqttTarget target;
  ASSERT_EQ(ReadMqttUrl(QString("mqtt://127.0.0.1:%1/lab").arg(server.serverPort()).toStdString(), target),
            "");
  MqttOutput output(target, "", {}, [](const std::string&) {});
  auto started = std::async(std::launch::async, [&] { return output.Start(); });
  ASSERT_TRUE(WaitUntil([&] { return started.wait_for(0s) == std::future_status::ready; }));
  EXPECT_EQ(started.get(), "");
  EXPECT_EQ(levels, QList<int>({5, 4}));
  output.Finish(0ms);
}

// Rows the database refuses (here a field of another type) and rows a full queue cannot take are
// counted as lost and said, never dropped in silence.
TEST_F(NetworkOutputTest, RowsRefusedOrNotQueuedAreCountedAsLost) {
  const Watchdog watchdog(50);
  Influx influx;
  ASSERT_EQ(Http(QUrl(influx.Url()), "morlu812 Ch1=\"text\"", Influx::kLogin).first, 204);
  const Outcome run = Execute({"--influx", influx.Url(), "--influx-auth", Auth("influx.auth"), "--interval",
                               "10ms", "--count", "20"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("the server refused 20 rows (HTTP 400: ")) << run.err.toStdString();
  EXPECT_TRUE(
      run.err.contains(influx.Url() +
                       "&precision=ns: 0 rows delivered, 20 lost (0 to a full queue, 20 refused by the "
                       "server, 0 undelivered at the end)\n"))
      << run.err.toStdString();

  // A queue of 10 rows while the broker is away: 10 wait, the rest are refused; at the end the 10
  // are still undelivered.
  Broker broker;
  std::mutex mutex;
  QStringList said;
  MqttTarget target;
  ASSERT_EQ(ReadMqttUrl(broker.Url("lab").toStdString(), target), "");
  MqttOutput output(
      target, Auth("mqtt.auth").toStdString(), {},
      [&](const std::string& line) {
        const std::lock_guard lock(mutex);
        said << QString::fromStdString(line);
      },
      10);
  ASSERT_EQ(output.Start(), "");
  broker.Stop();
  const auto saidSoFar = [&] {
    const std::lock_guard lock(mutex);
    return said.join('\n');
  };
  ASSERT_TRUE(WaitUntil([&] { return saidSoFar().contains("is away"); })) << saidSoFar().toStdString();
  for (int i = 0; i < 25; ++i)
    output.Offer({std::chrono::system_clock::now(), std::chrono::milliseconds(i), {}});
  output.Finish(300ms);
  EXPECT_TRUE(
      saidSoFar().contains("the queue is full (10 rows); further rows are refused and counted as lost"))
      << saidSoFar().toStdString();
  EXPECT_EQ(output.Summary(), broker.Url("lab").toStdString() +
                                  ": 0 rows delivered, 25 lost (15 to a full queue, 0 refused by the server, "
                                  "10 undelivered at the end)");
}

// The host tag as InfluxDB stores it is the host's name, whatever line protocol escapes on the way; a
// name that line protocol cannot carry (a backslash at its end) is refused at the start, a tag's and
// a field's alike, before a row is lost.
TEST_F(NetworkOutputTest, InfluxDbStoresTheHostNameAsItIs) {
  const Watchdog watchdog(30);
  Influx influx;
  InfluxTarget target;
  ASSERT_EQ(ReadInfluxUrl(influx.Url().toStdString(), target), "");
  const auto quiet = [](const std::string&) {};
  const std::string auth = Auth("influx.auth").toStdString();
  const QStringList hosts = {R"(back\slash)", "sp ace", "a,b", "a=b", R"(a\ b)", R"(a\,b)", "Zürich"};
  for (const QString& host : hosts) {
    InfluxOutput output(target, auth, {}, quiet, 10, host);
    ASSERT_EQ(output.Start(), "") << host.toStdString();
    output.Offer({std::chrono::system_clock::now(), 0ms, {}});
    output.Finish(2s);
    EXPECT_EQ(output.Summary(), influx.Url().toStdString() + "&precision=ns: 1 row delivered, none lost")
        << host.toStdString();
  }
  std::set<QString> stored;
  for (const QJsonValue& value :
       influx.Query(R"(SHOW TAG VALUES FROM morlu812 WITH KEY = "host")")["results"][0]["series"][0]["values"]
           .toArray())
    stored.insert(value[1].toString());
  EXPECT_EQ(stored, std::set<QString>(hosts.begin(), hosts.end()));

  EXPECT_EQ(
      InfluxOutput(target, auth, {}, quiet, 10, R"(lab\)").Start(),
      R"(--influx: the host tag, the machine's name 'lab\', ends in a backslash, which InfluxDB's line )"
      "protocol cannot carry there");
  NetworkRowShape shape;
  shape.units = {{6, R"(Druck/bar\)", 1.0, 0.0, 3}};
  EXPECT_EQ(InfluxOutput(target, auth, shape, quiet, 10, "lab").Start(),
            R"(--influx: the field 'Druck/bar\' (a channel's name and unit) ends in a backslash, which )"
            "InfluxDB's line protocol cannot carry there");
  EXPECT_EQ(influx.Points().size(), hosts.size());
}

// InfluxDB 2.x, stood in for by a server that records each request and answers 204, but 503 to the
// first batch of rows: the path, the precision, the token, the body, and the batch sent again.
TEST_F(NetworkOutputTest, InfluxDb2RequestsCarryTheTokenAndNanosecondLines) {
  const Watchdog watchdog(30);
  struct Request {
    QByteArray head;
    QByteArray body;
  };
  QList<Request> requests;
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = server.nextPendingConnection();
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket, buffer] {
      *buffer += socket->readAll();
      while (true) {
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buffer->left(end);
        const QRegularExpressionMatch length =
            QRegularExpression("(?i)content-length: *(\\d+)").match(QString::fromLatin1(head));
        const qsizetype size = length.hasMatch() ? length.captured(1).toLongLong() : 0;
        if (buffer->size() < end + 4 + size) return;
        requests.append({head, buffer->mid(end + 4, size)});
        buffer->remove(0, end + 4 + size);
        const bool refuse = requests.size() == 2;
        socket->write(refuse ? "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n"
                             : "HTTP/1.1 204 No Content\r\n\r\n");
      }
    });
  });
  WriteAll(directory / "token", "t0ken-s3cret\n");
  const Outcome run = Execute(
      {"--influx", QString("http://127.0.0.1:%1/api/v2/write?org=lab&bucket=box1").arg(server.serverPort()),
       "--influx-auth", Auth("token"), "--channels", "1,8", "--interval", "10ms", "--count", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  ASSERT_EQ(requests.size(), 3) << run.err.toStdString();  // the check, the refused batch, again
  for (const Request& request : requests) {
    EXPECT_TRUE(request.head.startsWith("POST /api/v2/write?org=lab&bucket=box1&precision=ns HTTP/1.1\r\n"))
        << request.head.toStdString();
    EXPECT_TRUE(request.head.contains("\r\nAuthorization: Token t0ken-s3cret")) << request.head.toStdString();
  }
  EXPECT_EQ(requests[0].body, "");
  EXPECT_EQ(requests[1].body, requests[2].body);
  const QStringList lines = QString::fromUtf8(requests[2].body).split('\n');
  ASSERT_EQ(lines.size(), 4) << requests[2].body.toStdString();
  EXPECT_EQ(lines[3], "");
  const QRegularExpression line(R"(^morlu812,host=\S+ Ch1=\d\.\d{3},Ch8=4\.095,t=0\.0[0-4]\d \d{19}$)");
  for (const QString& text : lines.mid(0, 3)) EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
  EXPECT_TRUE(run.err.contains("the server is away (HTTP 503")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(": 3 rows delivered, none lost\n")) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains("t0ken")) << run.err.toStdString();
}

}  // namespace
