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

// The same for the command line, which speaks English whatever the window's language: "a directory",
// "a named pipe (FIFO)" ...
std::string FileKindInEnglish(mode_t mode);

// The system's English text for an errno value, whatever the locale ("No such file or directory").
std::string ErrorInEnglish(int error);
