#pragma once
// German words for what went wrong with a file, so that no English system text ends up inside a
// German message.

#include <sys/types.h>

#include <string>

// What an open or read failure with this errno value means, e.g. "Zugriff verweigert".
std::string FileErrorText(int error);

// What kind of thing a non-regular file is, with its article, e.g. "ein Verzeichnis".
std::string FileKindText(mode_t mode);
