#pragma once
// Reading the converter firmware file: the whole file in one go, never more than the image holds, and
// only if it is a regular file (ReadRegularFile), with German words for what went wrong.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "RegularFile.h"

struct FirmwareFileContents {
  // Loaded, Missing (a part of the path that is no folder too), NotAFile, OpenError, TooLarge, ReadError.
  using Outcome = RegularFileContents::Outcome;
  Outcome outcome = Outcome::Missing;
  std::vector<std::uint8_t> bytes;
  std::uintmax_t fileSize = 0;
  std::string error;    // German, ready to follow a colon or "sondern"
  int errorNumber = 0;  // the errno value behind error, for OpenError and ReadError
  mode_t fileType = 0;  // what the name holds, for NotAFile (as st_mode)
};

FirmwareFileContents ReadFirmwareFile(const std::filesystem::path& path, std::size_t limit);
