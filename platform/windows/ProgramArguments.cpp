#include "../ProgramArguments.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

// The words of the wide command line, split by the same rules as the C runtime's argv
// (CommandLineToArgvW): quotes and backslashes as cmd and PowerShell pass them.
QStringList ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  QStringList arguments;
  if (words == nullptr || count != argc) {  // cannot happen; argv is the fallback
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  } else {
    for (int i = 0; i < count; ++i) arguments << QString::fromWCharArray(words[i]);
  }
  ::LocalFree(words);
  return arguments;
}
