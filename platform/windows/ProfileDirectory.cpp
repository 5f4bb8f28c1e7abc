#include <QDir>

#include "../Profile.h"

// The user's roaming application data (%APPDATA%\morlu812), which follows the user from PC to PC in
// a domain; XDG_CONFIG_HOME, where set, wins as it does on Linux.
QString ProfileDirectory() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
  const QString appData = qEnvironmentVariable("APPDATA");
  const QString base =
      QDir::isAbsolutePath(appData) ? appData : QDir::home().filePath(QStringLiteral("AppData/Roaming"));
  return QDir(base).filePath(QStringLiteral("morlu812"));
}
