#pragma once
// German words for what went wrong with a file, so that no English system text ends up inside a
// German message.

#include <sys/types.h>

#include <string>

// Whether a file was to be read or written, which a few failures tell apart.
enum class FileAccess { Read, Write };

// What a failure with this errno value means, e.g. "Zugriff verweigert (keine Leseberechtigung)" or
// "der Datenträger ist voll".
std::string FileErrorText(int error, FileAccess access = FileAccess::Read);

// What kind of thing a non-regular file is, with its article, e.g. "ein Verzeichnis".
std::string FileKindText(mode_t mode);
