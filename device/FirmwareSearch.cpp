/*
 * Walks the possible places in order, reading each until one gives an outcome other than Missing,
 * then words that outcome for the user. ReadFirmwareFile does the reading and MessageFor the
 * wording. Only a search that finds nothing fills the detail, which lists the places tried.
 */
#include "FirmwareSearch.h"

#include "SystemCalls.h"
#include "UiText.h"

namespace {

std::string NotLoaded(const std::string& what) {
  return Filled(UiText("FirmwareSearch", "%1. Die Firmware wurde nicht geladen."), {what});
}

std::string MessageFor(const FirmwareFileContents& contents, const std::filesystem::path& file,
                       std::size_t limit) {
  using Outcome = FirmwareFileContents::Outcome;
  const std::string name = ShownPath(file);
  switch (contents.outcome) {
    case Outcome::Loaded: return {};
    case Outcome::Missing:
      // Only the bare file name is told here, because the detail lists the full paths; the other
      // messages name the whole path.
      return Filled(UiText("FirmwareSearch", "%1 nicht gefunden"), {ShownPath(file.filename())});
    case Outcome::NotAFile:
      return NotLoaded(
          Filled(UiText("FirmwareSearch", "%1 ist keine Datei, sondern %2"), {name, contents.error}));
    case Outcome::OpenError:
      return NotLoaded(
          Filled(UiText("FirmwareSearch", "%1 konnte nicht geöffnet werden: %2"), {name, contents.error}));
    case Outcome::TooLarge:
      return NotLoaded(
          Filled(UiText("FirmwareSearch", "%1 ist zu groß: %2 Bytes, höchstens %3 Bytes sind erlaubt"),
                 {name, std::to_string(contents.fileSize), std::to_string(limit)}));
    case Outcome::ReadError:
      return NotLoaded(
          Filled(UiText("FirmwareSearch", "%1 konnte nicht gelesen werden: %2"), {name, contents.error}));
  }
  return {};
}

}  // namespace

FirmwareLoad LoadFirstFirmwareFile(const std::vector<std::filesystem::path>& places, std::size_t limit) {
  FirmwareLoad load;
  for (const std::filesystem::path& place : places) {
    load.contents = ReadFirmwareFile(place, limit);
    // Failures stop the search as well, so load.file can name a file whose bytes were not loaded.
    if (load.contents.outcome != FirmwareFileContents::Outcome::Missing) {
      load.file = place;
      load.message = MessageFor(load.contents, place, limit);
      return load;
    }
  }
  // front() below needs at least one place; an empty list returns Missing with no message.
  if (places.empty()) return load;
  load.message = MessageFor(load.contents, places.front(), limit);
  load.detail = UiText("FirmwareSearch", "Gesucht in:");
  for (const std::filesystem::path& place : places) load.detail += "\n  " + ShownPath(place);
  return load;
}
