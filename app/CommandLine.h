#pragma once
// The program's command line, checked before anything else runs (no window system needed): the window
// with a real or simulated box, or the headless --read and --log (also started by --mqtt or --influx
// alone), or the window that logs as well (--window with --log, --mqtt or --influx). Qt's own options
// (-platform, -style ...) are accepted here and left for QApplication to take.

#include <QString>
#include <QStringList>
#include <optional>

#include "ListenSettings.h"
#include "LogSettings.h"
#include "UiLanguage.h"

enum class RunMode { Window, Read, Log, Listen };

struct CommandLine {
  RunMode mode = RunMode::Window;
  bool simulate = false;
  bool help = false;
  bool version = false;
  QString platform;   // the -platform option's value, if given
  QString firmware;   // --firmware: the firmware file, or empty to look for it in the usual places
  QString openFile;   // a file to open on the window's file page
  ReadSettings read;  // --read
  LogSettings log;    // --log, --mqtt, --influx
  // --window with them: the window runs the log, on the acquisition its pages read from.
  bool logFromWindow = false;
  // --listen, --listen-token: the remote control, headless (RunMode::Listen) or in the window (--window).
  ListenSettings listen;
  QString error;  // set for an unknown option, a bad value or a stray argument

  // --language: the window's language; without it the environment chooses.
  std::optional<UiLanguage> language;

  // Whether a log runs, headless or from the window.
  bool Logs() const { return mode == RunMode::Log || logFromWindow; }
};

// arguments[0] is the program.
CommandLine ParseCommandLine(const QStringList& arguments);

// The --help text. Needs a QCoreApplication (QCommandLineParser names the program from it).
QString UsageText();
