#pragma once
// Words for what went wrong with a file, in the window's language (German unless the window has
// chosen another, UiText.h), so that no system text of another language ends up inside a message.

#include <sys/types.h>

#include <string>

// Whether a file was to be read or written, which a few failures tell apart.
enum class FileAccess { Read, Write };

// What a failure with this errno value means, e.g. "Zugriff verweigert (keine Leseberechtigung)" or
// "der Datenträger ist voll".
std::string FileErrorText(int error, FileAccess access = FileAccess::Read);

// What kind of thing a non-regular file is, with its article, e.g. "ein Verzeichnis".
std::string FileKindText(mode_t mode);
