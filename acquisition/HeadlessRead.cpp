/*
 * Takes a single reading in one straight run of firmware, presence test, settling time and
 * reading, and returns 1 at the first step that fails.
 */
#include "HeadlessRead.h"

#include <chrono>
#include <string>
#include <thread>

#include "CommandFirmware.h"
#include "CsvFormat.h"
#include "Settle.h"

int RunHeadlessRead(const ReadSettings& settings, BoxLink& link, std::FILE* out, std::FILE* err) {
  if (!LoadFirmwareForCommand(link, settings.firmwareNeeded, "--read", [err](const std::string& line) {
        std::fputs(("morlu812: " + line + '\n').c_str(), err);
      }))
    return 1;
  // The box is not waited for: the first presence test sends the firmware when it sees one.
  if (!link.CheckPresence()) {
    std::fputs("morlu812: no box found\n", err);
    return 1;
  }
  std::this_thread::sleep_for(kFirmwareSettleTime);

  const BoxResult<TChannelValues> values = link.ReadChannels();
  if (!values) {
    std::fputs("morlu812: the box did not answer the reading\n", err);
    return 1;
  }
  // Nothing goes to out before the reading has succeeded, so a failed run leaves it empty and only
  // err holds a message.
  const LogRowFormat format(settings.channels, settings.decimalStyle, SecondsPrecision::Milliseconds,
                            settings.units, settings.math);
  std::string text = format.Header();
  // The only row is its own start, so t/s is "0.000". Header and row are gathered in one string
  // and written together.
  format.AppendRow(text, std::chrono::system_clock::now(), std::chrono::milliseconds(0), *values);
  std::fputs(text.c_str(), out);
  std::fflush(out);
  return 0;
}
