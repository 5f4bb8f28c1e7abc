#pragma once
// Finding the firmware file among the places it may be kept, and what to tell the user when it
// cannot be had.

#include <filesystem>
#include <string>
#include <vector>

#include "FirmwareFile.h"

struct FirmwareLoad {
  FirmwareFileContents contents;  // of the first place that holds anything by the name
  std::filesystem::path file;     // that place; empty when none does
  std::string message;            // for the user, in the window's language; empty when the file was loaded
  std::string detail;             // when nothing was found: the places searched, one a line
};

// Tries the places in order and takes the first one that holds anything by the name, even when that
// turns out unreadable: a broken file in an earlier place is told, not silently passed over for one
// in a later place. Missing (ENOENT, a dangling link) moves on to the next place.
FirmwareLoad LoadFirstFirmwareFile(const std::vector<std::filesystem::path>& places, std::size_t limit);
