/*
 * Decodes argv's words from the locale's encoding, in order, argv[0] included.
 */
#include "ProgramArguments.h"

QStringList ProgramArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}
