#pragma once
// Reading the converter firmware file: the whole file in one go, never more than the image holds, and
// only if it is a regular file. Nothing here blocks on what lies behind the name: a FIFO or a device
// is refused before a byte is read.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct FirmwareFileContents {
  enum class Outcome {
    Loaded,     // bytes holds the whole file
    Missing,    // nothing by that name (or a link that leads nowhere)
    NotAFile,   // there is something, but no regular file; error says what it is
    OpenError,  // the file is there but could not be opened; error says why
    TooLarge,   // the file holds more than the limit; fileSize says how much
    ReadError,  // opened, but reading failed; error says why
  };
  Outcome outcome = Outcome::Missing;
  std::vector<std::uint8_t> bytes;
  std::uintmax_t fileSize = 0;
  std::string error;    // German, ready to follow a colon or "sondern"
  int errorNumber = 0;  // the errno value behind error, for OpenError and ReadError
  mode_t fileType = 0;  // what the name holds, for NotAFile (as st_mode)
};

FirmwareFileContents ReadFirmwareFile(const std::filesystem::path& path, std::size_t limit);
