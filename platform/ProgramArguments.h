#pragma once
// The program's command line as text, before any application object exists (the command line decides
// which one to make). On POSIX argv holds the bytes as typed, in the locale's UTF-8; on Windows argv
// is in the ANSI code page, which has no "Δ" and turns it into "?", so the words come from the wide
// command line instead.

#include <QStringList>

QStringList ProgramArguments(int argc, char** argv);
