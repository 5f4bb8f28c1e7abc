/*
 * Works out the settings folder from the environment afresh on each call.
 */
#include <QDir>

#include "Profile.h"

QString ProfileDirectory() {
  const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
  // A relative value such as "conf" is passed over like an empty one.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(xdg))) return QString::fromLocal8Bit(xdg);
  return QDir::home().filePath(QStringLiteral(".config"));
}
