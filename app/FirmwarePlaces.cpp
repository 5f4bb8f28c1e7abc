#include "FirmwarePlaces.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

#include "BoxLink.h"

namespace {

std::filesystem::path LocalPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());  // on Windows not through the ANSI code page
}

}  // namespace

std::vector<std::filesystem::path> FirmwareSearchPlaces() {
  std::vector<std::filesystem::path> places{LocalPath(QDir::currentPath()) / FirmwareFileName};
  // On Linux the generic data locations are exactly $XDG_DATA_HOME, then $XDG_DATA_DIRS, with the
  // base directory rules' defaults.
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    std::filesystem::path place = LocalPath(folder) / "morlu812" / FirmwareFileName;
    // A folder listed twice is kept once, at its earlier and so preferred position. The comparison
    // is by path text, so links to the same folder still count as different places.
    if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(std::move(place));
  }
  return places;
}

std::vector<std::filesystem::path> FirmwarePlaces(const QString& givenFile) {
  if (givenFile.isEmpty()) return FirmwareSearchPlaces();
  return {LocalPath(givenFile)};
}
