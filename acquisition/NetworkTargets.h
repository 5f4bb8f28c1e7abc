#pragma once
// Where the network outputs send their rows, read from the URLs of --mqtt and --influx, and the
// secrets for them, read from the files of --mqtt-auth and --influx-auth. A secret never stands in a
// URL: a command line is seen by every user of the machine (ps) and lands in shell histories and logs.

#include <QUrl>
#include <string>

// mqtt://host[:port]/topic or mqtts://host[:port]/topic.
struct MqttTarget {
  std::string host;
  int port = 1883;
  std::string topic;
  bool tls = false;
};

// Reads url into target; returns why it cannot be used, or an empty string.
std::string ReadMqttUrl(const std::string& url, MqttTarget& target);

// http[s]://host[:port]/write?db=NAME (InfluxDB 1.x) or /api/v2/write?org=NAME&bucket=NAME (2.x).
struct InfluxTarget {
  QUrl write;  // the URL to post to, with precision=ns
  int version = 1;
};

std::string ReadInfluxUrl(const std::string& url, InfluxTarget& target);

// The first line of an auth file, without its line end, into secret; returns why it cannot be had. Only
// a regular file of at most 64 KiB is read (ReadRegularFile).
std::string ReadSecretFile(const std::string& path, std::string& secret);

// USER:PASSWORD split at the first colon; false when there is none.
bool SplitUserPassword(const std::string& secret, std::string& user, std::string& password);
