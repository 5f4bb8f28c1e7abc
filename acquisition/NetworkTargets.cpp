/*
 * Checks the URLs and auth files given for the network outputs and breaks them into the parts a
 * client needs. The readers return an empty string on success and otherwise a text that tells the
 * user what is wrong. Credentials are refused in a URL and come from the first line of a file
 * instead, which SplitUserPassword can part into its two halves.
 */
#include "NetworkTargets.h"

#include <QUrlQuery>
#include <cerrno>
#include <string_view>

#include "FileErrorText.h"
#include "RegularFile.h"

namespace {

// An auth file holds one line of a few dozen bytes; one far beyond that is not an auth file.
constexpr std::size_t kLongestSecretFile = 64 * 1024;

// A user or password written into the URL: refused, with the way that keeps it secret.
std::string SecretInUrl(const QUrl& url, const char* authOption) {
  if (url.userInfo().isEmpty()) return {};
  return std::string(
             "a user or password does not belong in the URL, where every user of the machine "
             "can read it; put USER:PASSWORD into a file and name it with ") +
         authOption;
}

}  // namespace

std::string ReadMqttUrl(const std::string& text, MqttTarget& target) {
  const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  // Validity alone is not enough: in "localhost:1883/lab" the part before the colon reads as a
  // scheme, which leaves no host.
  if (!url.isValid() || url.host().isEmpty())
    return "'" + text + "' is not a URL like mqtt://host:1883/lab/box1";
  if (url.scheme() != "mqtt" && url.scheme() != "mqtts")
    return "'" + url.scheme().toStdString() + ":' is not a scheme of MQTT (mqtt:// or mqtts://)";
  if (std::string secret = SecretInUrl(url, "--mqtt-auth"); !secret.empty()) return secret;
  if (url.hasQuery() || url.hasFragment()) return "the URL takes no query or fragment ('?', '#')";
  // The path begins with the slash that ends the host, and mid(1) drops it: "/lab/box1" gives
  // "lab/box1". It is decoded first, so that a wildcard written as %23 is found below as '#'.
  const QString topic = url.path(QUrl::FullyDecoded).mid(1);
  if (topic.isEmpty() || topic.endsWith('/'))
    return "'" + text + "' names no topic (mqtt://host:1883/lab/box1 publishes to lab/box1)";
  if (topic.contains('+') || topic.contains('#'))
    return "the topic '" + topic.toStdString() +
           "' holds a wildcard ('+' or '#'), which no message can be sent to";
  // Written only after every check has passed, so a refused URL leaves target as it was.
  target.tls = url.scheme() == "mqtts";
  target.host = url.host().toStdString();
  // A port in the URL wins; the argument is only the default, which depends on the scheme.
  target.port = url.port(target.tls ? 8883 : 1883);
  target.topic = topic.toStdString();
  return {};
}

std::string ReadInfluxUrl(const std::string& text, InfluxTarget& target) {
  const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty())
    return "'" + text + "' is not a URL like http://host:8086/write?db=lab";
  if (url.scheme() != "http" && url.scheme() != "https")
    return "'" + url.scheme().toStdString() + ":' is not a scheme of InfluxDB (http:// or https://)";
  if (std::string secret = SecretInUrl(url, "--influx-auth"); !secret.empty()) return secret;
  QUrlQuery query(url);
  // The presence of the name is enough, even with an empty value.
  if (query.hasQueryItem("u") || query.hasQueryItem("p") || query.hasQueryItem("token"))
    return "a user, password or token does not belong in the URL, where every user of the machine can "
           "read it; put it into a file and name it with --influx-auth";
  const QString path = url.path();
  // Must be asked before "/write", since "/api/v2/write" ends in that too and would be taken for
  // version 1. Only the end of the path counts, so a prefix such as "/influx/write" is accepted.
  if (path.endsWith("/api/v2/write")) {
    target.version = 2;
    if (query.queryItemValue("org").isEmpty() || query.queryItemValue("bucket").isEmpty())
      return "'" + text + "' lacks org=NAME&bucket=NAME (InfluxDB 2.x)";
  } else if (path.endsWith("/write")) {
    target.version = 1;
    if (query.queryItemValue("db").isEmpty()) return "'" + text + "' lacks db=NAME (InfluxDB 1.x)";
  } else {
    return "'" + text + "' is no write URL: its path ends in /write?db=NAME (InfluxDB 1.x) or " +
           "/api/v2/write?org=NAME&bucket=NAME (2.x)";
  }
  // The rows carry nanosecond times; another precision would misplace them by orders of magnitude.
  if (query.hasQueryItem("precision") && query.queryItemValue("precision") != "ns")
    return "precision=" + query.queryItemValue("precision").toStdString() +
           ": the rows carry nanosecond times; leave precision out or give precision=ns";
  // Removing before adding leaves exactly one precision, whether the URL had none, one or several:
  // "db=lab" becomes "db=lab&precision=ns".
  query.removeAllQueryItems("precision");
  query.addQueryItem("precision", "ns");
  target.write = url;
  target.write.setQuery(query);
  return {};
}

std::string ReadSecretFile(const std::string& path, std::string& secret) {
  using Outcome = RegularFileContents::Outcome;
  // Only a regular file: a FIFO in its place would hold the start for ever, waiting for a writer.
  const RegularFileContents file = ReadRegularFile(path, kLongestSecretFile);
  // Every outcome but Loaded returns here, so the code after the switch has the file's bytes.
  switch (file.outcome) {
    case Outcome::Loaded: break;
    case Outcome::Missing: return path + ": cannot be read (" + ErrorInEnglish(ENOENT) + ")";
    case Outcome::NotAFile: return path + ": is no file but " + FileKindInEnglish(file.fileType);
    case Outcome::TooLarge:
      return path + ": is too large for an auth file (" + std::to_string(file.fileSize) + " bytes, at most " +
             std::to_string(kLongestSecretFile) + ")";
    case Outcome::OpenError:
    case Outcome::ReadError: return path + ": cannot be read (" + ErrorInEnglish(file.errorNumber) + ")";
  }
  std::string_view line(file.bytes);
  // Without a newline find gives npos and the whole file is the line. A file with Windows line
  // ends leaves a '\r', which would otherwise become part of the password: "lab:pw\r\n" gives
  // "lab:pw". Spaces are kept.
  line = line.substr(0, line.find('\n'));
  while (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty()) return path + ": its first line is empty";
  // Copies the text, since line only points into file, which ends with this function.
  secret = line;
  return {};
}

bool SplitUserPassword(const std::string& secret, std::string& user, std::string& password) {
  // The first colon parts the two, so a password may hold colons but a user may not: "lab:a:b"
  // gives "lab" and "a:b". Either half may come out empty; without a colon both outputs stay
  // untouched.
  const std::size_t colon = secret.find(':');
  if (colon == std::string::npos) return false;
  user = secret.substr(0, colon);
  password = secret.substr(colon + 1);
  return true;
}
