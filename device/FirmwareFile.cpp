/*
 * Reads the file through ReadRegularFile and carries the result over into FirmwareFileContents,
 * adding the error words that the firmware search puts into its messages.
 */
#include "FirmwareFile.h"

#include <cerrno>

#include "FileErrorText.h"
#include "RegularFile.h"

FirmwareFileContents ReadFirmwareFile(const std::filesystem::path& path, std::size_t limit) {
  using Outcome = RegularFileContents::Outcome;
  RegularFileContents read = ReadRegularFile(path, limit);
  // A name that leads nowhere counts as missing; every other failure is told as it is.
  if (read.outcome == Outcome::OpenError && read.errorNumber == ENOTDIR) read = {};
  FirmwareFileContents contents;
  contents.outcome = read.outcome;
  contents.bytes.assign(read.bytes.begin(), read.bytes.end());
  contents.fileSize = read.fileSize;
  contents.errorNumber = read.errorNumber;
  contents.fileType = read.fileType;
  // For Loaded, Missing and TooLarge the error text stays empty; a message about an oversized file
  // is built from fileSize instead.
  if (read.outcome == Outcome::NotAFile) contents.error = FileKindText(read.fileType);
  if (read.outcome == Outcome::OpenError || read.outcome == Outcome::ReadError)
    contents.error = FileErrorText(read.errorNumber);
  return contents;
}
