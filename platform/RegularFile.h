#pragma once
// Reading a small file the program is pointed at (the firmware, the settings file, the secrets of the
// network outputs): the whole of it, only when it is a regular file, and never more than a limit. Nothing
// here waits on what lies behind the name: a FIFO (whose open and read wait for a writer, for ever), a
// device or a directory is refused before a byte is read, and the size is looked at first, so that a
// huge file costs no memory. A large file (a log opened again) is opened the same way and read by
// its reader.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "FileDescriptor.h"

struct RegularFileContents {
  enum class Outcome {
    Loaded,     // bytes holds the whole file (OpenRegularFile: the file is open)
    Missing,    // nothing by that name (or a link that leads nowhere)
    NotAFile,   // there is something, but no regular file; fileType says what
    OpenError,  // the file is there but could not be opened, or a part of the path is no folder
    TooLarge,   // the file holds more than the limit; fileSize says how much
    ReadError,  // opened, but reading failed
  };
  Outcome outcome = Outcome::Missing;
  std::string bytes;
  std::uintmax_t fileSize = 0;
  int errorNumber = 0;  // the errno value, for OpenError and ReadError
  mode_t fileType = 0;  // what the name holds, for NotAFile (as st_mode)
};

RegularFileContents ReadRegularFile(const std::filesystem::path& path, std::size_t limit);

// The regular file opened for reading, its size in `contents.fileSize`; where it is none or fails to
// open, a descriptor below 0 and `contents` saying why (Missing, NotAFile, OpenError).
FileDescriptor OpenRegularFile(const std::filesystem::path& path, RegularFileContents& contents);
