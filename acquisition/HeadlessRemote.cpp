/*
 * Runs the remote control without a window until a stop signal ends its event loop. Firmware and
 * listening come first, since either can fail and end the command with status 1. Only then are the
 * box's presence tested, the address announced and the periodic presence checks switched on for as
 * long as the loop runs.
 */
#include "HeadlessRemote.h"

#include <QEventLoop>
#include <iostream>
#include <thread>

#include "Acquisition.h"
#include "ChannelTable.h"
#include "CommandFirmware.h"
#include "Profile.h"
#include "RemoteControl.h"
#include "Settle.h"
#include "SignalPipe.h"
#include "TimeRecording.h"

int RunHeadlessRemote(const ListenSettings& settings, BoxLink& link, bool firmwareNeeded, std::FILE* err) {
  const auto say = [err](const std::string& line) { std::fputs(("morlu812: " + line + '\n').c_str(), err); };
  if (!LoadFirmwareForCommand(link, firmwareNeeded, "--listen", say)) return 1;
  ChannelTable channels;
  ReadChannelSettings(channels, kSettingsFileName, std::cerr);

  Acquisition acquisition(link);
  acquisition.AskPresenceOnly();
  TimeRecording time(acquisition);
  // Built on the three objects above, which are declared earlier and so are destroyed after it.
  RemoteControl remote(acquisition, channels, time);
  if (const QString error = remote.Listen(settings); !error.isEmpty()) {
    say(error.toStdString());
    return 1;
  }
  // A box that is there already is read from the first command on.
  if (acquisition.CheckPresenceOnly().present) std::this_thread::sleep_for(kFirmwareSettleTime);
  say("listening on " + remote.Address().toStdString());
  // Flushed so that a program reading err through a pipe or file learns the address before the
  // loop starts waiting.
  std::fflush(err);

  QEventLoop loop;
  SignalPipe stops;
  QObject::connect(&stops, &SignalPipe::stopRequested, &loop, [&loop] { loop.exit(0); });
  acquisition.PresencePace().setEnabled(true);
  const int status = loop.exec();
  acquisition.PresencePace().setEnabled(false);
  // Released once the loop has ended, while the acquisition it was built on still exists.
  time.Release();
  return status;
}
