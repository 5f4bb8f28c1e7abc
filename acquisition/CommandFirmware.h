#pragma once
// The firmware file for the commands without a window (--read, --log): loaded into the link's image,
// and what went wrong said in English, the command line's language.

#include <functional>
#include <string>

#include "BoxLink.h"
#include "FirmwareSearch.h"

// What is wrong with the firmware that was looked for, in English: empty when a file with bytes in it
// was loaded, places being where it was looked for. An empty file counts as no firmware: a box given
// nothing reads as noise.
std::string FirmwareProblem(const FirmwareLoad& load, const std::vector<std::filesystem::path>& places);

// Loads the firmware file. Without it a real box cannot be read, and the command refuses (false) after
// saying why; the simulated box works without it (needed false), which is said as a note.
bool LoadFirmwareForCommand(BoxLink& link, bool needed, const std::string& command,
                            const std::function<void(const std::string& line)>& say);
