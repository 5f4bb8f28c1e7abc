#include "HeadlessRead.h"

#include <chrono>
#include <string>
#include <thread>

#include "AnswerWatch.h"
#include "CommandFirmware.h"
#include "CsvFormat.h"
#include "EzUsbDriverSelection.h"
#include "Settle.h"
#include "usbhard.h"

int RunHeadlessRead(const ReadSettings& settings, std::shared_ptr<EzUsbDriver> driver, std::FILE* out,
                    std::FILE* err) {
  auto watch = std::make_shared<AnswerWatch>(std::move(driver));
  SetEzUsbDriver(watch);
  if (!LoadFirmwareForCommand(settings.firmwareNeeded, "--read", [err](const std::string& line) {
        std::fputs(("morlu812: " + line + '\n').c_str(), err);
      }))
    return 1;
  // The box is not waited for: the first presence test sends the firmware when it sees one.
  if (!CheckDevice()) {
    std::fputs("morlu812: no box found\n", err);
    return 1;
  }
  std::this_thread::sleep_for(kFirmwareSettleTime);

  TChannelValues values{};
  ReadChannels(values);
  if (!watch->LastAnswered()) {
    std::fputs("morlu812: the box did not answer the reading\n", err);
    return 1;
  }
  const LogRowFormat format(settings.channels, settings.decimalStyle);
  std::string text = format.Header();
  format.AppendRow(text, std::chrono::system_clock::now(), std::chrono::milliseconds(0), values);
  std::fputs(text.c_str(), out);
  std::fflush(out);
  return 0;
}
