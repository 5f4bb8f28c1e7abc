/*
 * Puts the outcome of the firmware search into one English phrase, empty for success, and lets the
 * needed flag decide whether a command stops at a problem or goes on with a note.
 */
#include "CommandFirmware.h"

#include "FileErrorText.h"
#include "SystemCalls.h"

std::string FirmwareProblem(const FirmwareLoad& load, const std::vector<std::filesystem::path>& places) {
  using Outcome = FirmwareFileContents::Outcome;
  const FirmwareFileContents& contents = load.contents;
  const std::string name = ShownPath(load.file);
  switch (contents.outcome) {
    // The empty string is the sign of success that LoadFirmwareForCommand tests for, so a file
    // without bytes must give a text here.
    case Outcome::Loaded: return contents.bytes.empty() ? name + " is empty" : std::string();
    case Outcome::Missing: {
      if (places.size() == 1) return ShownPath(places.front()) + " not found";
      std::string text = std::string(FirmwareFileName) + " not found (looked for";
      // A space goes before the first place and a comma before the later ones: places a and b give
      // "not found (looked for a, b)".
      const char* separator = " ";
      for (const std::filesystem::path& place : places) {
        text += separator + ShownPath(place);
        separator = ", ";
      }
      return text + ")";
    }
    case Outcome::NotAFile: return name + " is no file but " + FileKindInEnglish(contents.fileType);
    case Outcome::OpenError: return name + " cannot be opened: " + ErrorInEnglish(contents.errorNumber);
    case Outcome::TooLarge:
      return name + " is too large: " + std::to_string(contents.fileSize) + " bytes, at most " +
             std::to_string(FirmwareImageSize) + " are taken";
    case Outcome::ReadError: return name + " cannot be read: " + ErrorInEnglish(contents.errorNumber);
  }
  return {};
}

bool LoadFirmwareForCommand(BoxLink& link, bool needed, const std::string& command,
                            const std::function<void(const std::string& line)>& say) {
  const std::string problem = FirmwareProblem(link.LoadFirmwareFileQuietly(), link.FirmwarePlaces());
  if (problem.empty()) return true;
  // This covers every problem, an unreadable or oversized file as well as a missing one.
  if (!needed) {
    say(problem + "; the simulated box works without it");
    return true;
  }
  say(problem + "; " + command + " needs the box's firmware (--firmware FILE names it)");
  return false;
}
