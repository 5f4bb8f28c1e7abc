#pragma once
// Reading the converter firmware file: the whole file in one go, never more than the image holds.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct FirmwareFileContents {
  enum class Outcome {
    Loaded,     // bytes holds the whole file
    Missing,    // the file could not be opened
    TooLarge,   // the file holds more than the limit; fileSize says how much
    ReadError,  // opened, but reading failed; error describes why
  };
  Outcome outcome = Outcome::Missing;
  std::vector<std::uint8_t> bytes;
  std::uintmax_t fileSize = 0;
  std::string error;
};

FirmwareFileContents ReadFirmwareFile(const std::filesystem::path& path, std::size_t limit);
