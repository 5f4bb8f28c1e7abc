#pragma once
// The program's own command line: --simulate, --help, --version. Qt's own options are taken off
// by QApplication before this sees the arguments.

#include <QString>
#include <QStringList>

struct CommandLine {
  bool simulate = false;
  bool help = false;
  bool version = false;
  QString error;  // set for an unknown option or a stray argument
};

// arguments[0] is the program.
CommandLine ParseCommandLine(const QStringList& arguments);

// Whether the arguments ask only for help or the version, which need no window system.
bool AsksForHelpOrVersion(int argc, char** argv);

QString UsageText();
