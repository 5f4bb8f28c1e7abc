#include "CommandLine.h"

#include <cstring>

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--simulate"))
      line.simulate = true;
    else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
      line.help = true;
    else if (argument == QLatin1String("--version") || argument == QLatin1String("-v"))
      line.version = true;
    else if (line.error.isEmpty())
      line.error = argument.startsWith(QLatin1Char('-'))
                       ? QStringLiteral("unknown option '%1'").arg(argument)
                       : QStringLiteral("unexpected argument '%1'").arg(argument);
  }
  return line;
}

bool AsksForHelpOrVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    for (const char* option : {"--help", "-h", "--version", "-v"})
      if (std::strcmp(argv[i], option) == 0) return true;
  return false;
}

QString UsageText() {
  return QStringLiteral(
      "Usage: morlu812 [--simulate] [Qt options]\n"
      "Operates the Morlu 8/12 USB data-acquisition box.\n"
      "\n"
      "  --simulate     use a simulated box instead of the one on the USB bus\n"
      "  -h, --help     show this help and exit\n"
      "  -v, --version  show the version and exit\n"
      "\n"
      "Qt's own options (-platform, -style, -geometry, ...) are accepted as well.\n");
}
