// Program start: the command line first, then the box and its link, then either the headless reading
// or log (QtCore only, no window system needed), or the application object, the main window (and the
// log it runs, with --window) and the message loop.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "BoxLink.h"
#include "ChannelTable.h"
#include "CommandLine.h"
#include "DeviceMessageBox.h"
#include "FirmwarePlaces.h"
#include "HeadlessLog.h"
#include "HeadlessRead.h"
#include "HeadlessRemote.h"
#include "MainWindow.h"
#include "Profile.h"
#include "ProgramArguments.h"
#include "QtRuntimeOptions.h"
#include "RealBox.h"
#include "RemoteControl.h"
#include "SignalPipe.h"
#include "SimulatedBox.h"
#include "StandardStreams.h"
#include "Translations.h"
#include "WindowLog.h"
#include "WindowSystemCheck.h"

namespace {

constexpr char kTitle[] = "Morlu 8/12 USB";

std::shared_ptr<Box> MakeBox(const CommandLine& line) {
  if (!line.simulate) return MakeRealBox();
  auto box = std::make_shared<SimulatedBox>();
  box->Attach();
  return box;
}

void SetNames() {
  QCoreApplication::setApplicationName(QStringLiteral("morlu812"));
  QCoreApplication::setApplicationVersion(QStringLiteral(MORLU812_VERSION));
}

// The settings file's units as columns of the chosen channels, unless --no-units leaves them out,
// and its math channels, unless --no-math does. A log's trigger names channels as the settings file
// does, and judges them in their units. What is wrong with the file is said once, not once for each
// section read from it.
void AddUnitColumns(ReadSettings& settings, LogSettings* log = nullptr) {
  const bool triggered = log && log->trigger;
  if (!settings.withUnits && !settings.withMath && !triggered) return;
  std::ostringstream said;
  ChannelTable channels;
  ReadChannelSettings(channels, kSettingsFileName, said, settings.withMath || triggered);
  if (settings.withUnits) settings.units = UnitColumns(channels, settings.channels);
  if (settings.withMath) settings.math = MathColumnsOf(channels);
  if (triggered) {
    log->channelUnits = channels.Units();
    log->mathChannels = channels.MathDefinitions();
  }
  SayEachLineOnce(said.str());
}

int RunHeadless(int argc, char** argv, CommandLine line, BoxLink& link) {
  QCoreApplication application(argc, argv);
  SetNames();
  InstallCommandLineTranslations(application);
  // The link's messages go to standard error.
  if (line.mode == RunMode::Listen) return RunHeadlessRemote(line.listen, link, line.read.firmwareNeeded);
  if (line.mode == RunMode::Read) {
    AddUnitColumns(line.read);
    return RunHeadlessRead(line.read, link);
  }
  AddUnitColumns(line.log, &line.log);
  return RunHeadlessLog(line.log, link);
}

int RunWindow(int argc, char** argv, CommandLine line, BoxLink& link) {
  QApplication application(argc, argv);  // takes Qt's own options off the command line
  SetNames();
  InstallTranslations(application, ChooseUiLanguage(line.language, LanguageEnvironment::FromProcess()));
  QApplication::setApplicationDisplayName(QString::fromUtf8(kTitle));
  QApplication::setDesktopFileName(QStringLiteral("morlu812"));  // the menu entry's icon and name
  link.SetMessageSink(ShowDeviceMessage);
  MainWindow window(link);
  std::unique_ptr<WindowLog> log;
  if (line.logFromWindow) {
    // The window's channel table, as the settings file gave it; the log keeps these columns.
    if (line.log.withUnits) line.log.units = UnitColumns(window.Channels(), line.log.channels);
    if (line.log.withMath) line.log.math = MathColumnsOf(window.Channels());
    line.log.channelUnits = window.Channels().Units();
    line.log.mathChannels = window.Channels().MathDefinitions();
    log = std::make_unique<WindowLog>(line.log, window.Readings(), *window.StatusLine);
    if (const int status = log->Start(); status != 0) return status;
  }
  std::unique_ptr<RemoteControl> remote;
  if (line.listen.given) {
    remote = std::make_unique<RemoteControl>(window.Readings(), window.Channels(), window.Time());
    if (const QString error = remote->Listen(line.listen); !error.isEmpty()) {
      std::fprintf(stderr, "morlu812: %s\n", qPrintable(error));
      return 1;
    }
    std::fprintf(stderr, "morlu812: listening on %s\n", qPrintable(remote->Address()));
    std::fflush(stderr);
  }
  window.show();
  if (!line.openFile.isEmpty()) window.OpenFile(line.openFile);
  const int status = QApplication::exec();
  if (!log) return status;
  const int logStatus = log->Finish();
  return logStatus != 0 ? logStatus : status;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all: a SIGTERM or SIGHUP that comes while the program starts waits for the log's
  // handlers (SignalPipe) instead of ending the program without its summary. What does not log lets
  // them through again at once.
  HoldStopSignals();
  SetQtRuntimeOptions();
  PrepareStandardStreams();
  const CommandLine line = ParseCommandLine(ProgramArguments(argc, argv));
  const bool stopsItself = line.Logs() || line.mode == RunMode::Listen;  // with a SignalPipe
  if (!stopsItself || !line.error.isEmpty() || line.help || line.version) ReleaseStopSignals();
  if (!line.error.isEmpty()) {
    std::fprintf(stderr, "morlu812: %s\nTry 'morlu812 --help' for more.\n", qPrintable(line.error));
    return 2;
  }
  if (line.help) {
    QCoreApplication application(argc, argv);  // the help names the program from it
    std::fputs(qPrintable(UsageText()), stdout);
    return 0;
  }
  if (line.version) {
    std::fputs("morlu812 " MORLU812_VERSION "\n", stdout);
    return 0;
  }
  // The one link to the box, for the window or the command; it outlives both.
  BoxLink link(MakeBox(line));
  link.SetFirmwarePlaces(FirmwarePlaces(line.firmware));
  if (line.mode != RunMode::Window) return RunHeadless(argc, argv, line, link);

  // Qt aborts when it cannot open a window system; say why and what works without one instead.
  if (const WindowSystemCheck check = CheckWindowSystem(line.platform); !check.reachable) {
    std::fprintf(stderr,
                 "morlu812: no window system to open the window on (%s); --read and --log work without one\n",
                 qPrintable(check.reason));
    return 1;
  }
  return RunWindow(argc, argv, line, link);
}
