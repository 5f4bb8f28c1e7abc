/*
 * Splits a listen argument into address and port, and stores them only once both have passed, so a
 * refused text leaves the caller's settings as they were. An empty return means success.
 */
#include "ListenSettings.h"

#include <QHostAddress>

QString ReadListenAddress(const QString& text, ListenSettings& settings) {
  QString address;
  QString port = text;
  if (text.startsWith('[')) {
    const qsizetype close = text.indexOf(QStringLiteral("]:"));
    if (close < 0) return QString("--listen: '%1' is no [ADDRESS]:PORT").arg(text);
    // In "[::1]:5025" close is 4, so mid(1, 3) takes "::1" and mid(6) takes "5025".
    address = text.mid(1, close - 1);
    port = text.mid(close + 2);
  } else if (const qsizetype colon = text.lastIndexOf(':'); colon >= 0) {
    address = text.left(colon);
    port = text.mid(colon + 1);
    if (address.contains(':'))
      return QString("--listen: '%1': write an IPv6 address in brackets, e.g. [::1]:5025").arg(text);
  }
  bool ok = false;
  const uint number = port.toUInt(&ok);
  if (!ok || number > 65535) return QString("--listen: '%1' is no port (0 to 65535)").arg(port);
  if (!address.isEmpty() && QHostAddress(address).isNull())
    return QString("--listen: '%1' is no IP address").arg(address);
  settings.given = true;
  settings.address = address;
  settings.port = static_cast<std::uint16_t>(number);
  return {};
}

bool ListensOnLoopback(const ListenSettings& settings) {
  // The empty address is tested first, since QHostAddress makes a null address of it, which is no
  // loopback.
  return settings.address.isEmpty() || QHostAddress(settings.address).isLoopback();
}
