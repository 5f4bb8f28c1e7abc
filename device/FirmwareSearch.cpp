#include "FirmwareSearch.h"

namespace {

constexpr char NotLoaded[] = ". Die Firmware wurde nicht geladen.";

std::string MessageFor(const FirmwareFileContents& contents, const std::filesystem::path& file,
                       std::size_t limit) {
  using Outcome = FirmwareFileContents::Outcome;
  const std::string name = file.string();
  switch (contents.outcome) {
    case Outcome::Loaded: return {};
    case Outcome::Missing: return file.filename().string() + " nicht gefunden";
    case Outcome::NotAFile: return name + " ist keine Datei, sondern " + contents.error + NotLoaded;
    case Outcome::OpenError: return name + " konnte nicht geöffnet werden: " + contents.error + NotLoaded;
    case Outcome::TooLarge:
      return name + " ist zu groß: " + std::to_string(contents.fileSize) + " Bytes, höchstens " +
             std::to_string(limit) + " Bytes sind erlaubt" + NotLoaded;
    case Outcome::ReadError: return name + " konnte nicht gelesen werden: " + contents.error + NotLoaded;
  }
  return {};
}

}  // namespace

FirmwareLoad LoadFirstFirmwareFile(const std::vector<std::filesystem::path>& places, std::size_t limit) {
  FirmwareLoad load;
  for (const std::filesystem::path& place : places) {
    load.contents = ReadFirmwareFile(place, limit);
    if (load.contents.outcome != FirmwareFileContents::Outcome::Missing) {
      load.file = place;
      load.message = MessageFor(load.contents, place, limit);
      return load;
    }
  }
  if (places.empty()) return load;
  load.message = MessageFor(load.contents, places.front(), limit);
  load.detail = "Gesucht in:";
  for (const std::filesystem::path& place : places) load.detail += "\n  " + place.string();
  return load;
}
