#pragma once
// Where the program looks for the firmware file: the current directory first, then where Linux keeps a
// program's data, for the user and then for the system.

#include <QString>
#include <filesystem>
#include <vector>

// The current directory, then morlu812/ under $XDG_DATA_HOME (default ~/.local/share), then under each
// folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share); each place with the file's name.
std::vector<std::filesystem::path> FirmwareSearchPlaces();

// The file given on the command line alone, or the search places when none was given.
std::vector<std::filesystem::path> FirmwarePlaces(const QString& givenFile);
