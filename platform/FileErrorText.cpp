/*
 * Turns errno values and file modes into short phrases for messages. One pair of functions gives
 * German source texts passed through UiText with the context "FileErrorText", the other gives
 * fixed or delegated English that does not go through UiText. No function keeps state or reads
 * errno itself, so a caller has to save the value before another call can overwrite it.
 */
#include "FileErrorText.h"

#include <cerrno>
#include <cstring>

#include "SystemCalls.h"
#include "UiText.h"

// The access matters only for a denied permission and for ENOENT; every other value reads the same
// for reading and writing. Values without a case of their own, 0 included, end in the default
// branch with their number.
std::string FileErrorText(int error, FileAccess access) {
  const bool write = access == FileAccess::Write;
  switch (error) {
    case EACCES:
    case EPERM:
      return write ? UiText("FileErrorText", "Zugriff verweigert (keine Schreibberechtigung)")
                   : UiText("FileErrorText", "Zugriff verweigert (keine Leseberechtigung)");
    case ELOOP: return UiText("FileErrorText", "zu viele Ebenen symbolischer Links (eine Schleife?)");
    case ENAMETOOLONG: return UiText("FileErrorText", "der Name ist zu lang");
    // An open that may create its file does not fail because the file is missing, so on writing
    // ENOENT points to the folder.
    case ENOENT:
      return write ? UiText("FileErrorText", "der Ordner ist nicht vorhanden")
                   : UiText("FileErrorText", "nicht vorhanden");
    case ENOTDIR: return UiText("FileErrorText", "ein Teil des Pfads ist kein Verzeichnis");
    case EISDIR: return UiText("FileErrorText", "es ist ein Verzeichnis");
    case EIO: return UiText("FileErrorText", "Ein-/Ausgabefehler");
    case EMFILE:
    case ENFILE: return UiText("FileErrorText", "zu viele offene Dateien");
    case ENOMEM: return UiText("FileErrorText", "nicht genug Speicher");
    case EOVERFLOW: return UiText("FileErrorText", "die Datei ist für diesen Zugriff zu groß");
    case ESTALE: return UiText("FileErrorText", "veraltetes Dateihandle (Netzlaufwerk)");
    case ENXIO:
    case ENODEV: return UiText("FileErrorText", "kein Gerät dahinter");
    case ENOSPC: return UiText("FileErrorText", "der Datenträger ist voll");
    case EDQUOT: return UiText("FileErrorText", "das Speicherkontingent (Quota) ist erschöpft");
    case EROFS: return UiText("FileErrorText", "der Datenträger ist schreibgeschützt");
    case EFBIG: return UiText("FileErrorText", "die Datei würde größer als erlaubt");
    case ETXTBSY: return UiText("FileErrorText", "die Datei wird gerade ausgeführt");
    case EPIPE: return UiText("FileErrorText", "niemand liest mehr (die Pipe ist geschlossen)");
    default: {
      // The symbolic name is no English sentence and helps whoever looks it up.
      const char* name = ErrorName(error);
      const std::string number = std::to_string(error);
      // The name can be null, so that case takes a pattern without %2. With it, EINVAL on Linux
      // would read "Systemfehler Nr. 22 (EINVAL)".
      return name ? Filled(UiText("FileErrorText", "Systemfehler Nr. %1 (%2)"), {number, name})
                  : Filled(UiText("FileErrorText", "Systemfehler Nr. %1"), {number});
    }
  }
}

// Expects the st_mode of something already known not to be a regular file: S_ISREG is not tested,
// so a regular file would get the last text, as would a symbolic link.
std::string FileKindText(mode_t mode) {
  if (S_ISDIR(mode)) return UiText("FileErrorText", "ein Verzeichnis");
  if (S_ISFIFO(mode)) return UiText("FileErrorText", "eine benannte Pipe (FIFO)");
  if (S_ISCHR(mode)) return UiText("FileErrorText", "eine Gerätedatei (zeichenorientiert)");
  if (S_ISBLK(mode)) return UiText("FileErrorText", "eine Gerätedatei (blockorientiert)");
  if (S_ISSOCK(mode)) return UiText("FileErrorText", "ein Socket");
  return UiText("FileErrorText", "ein Eintrag unbekannter Art");
}

// Tests the same kinds in the same order as FileKindText, so a kind added to one belongs in the
// other too.
std::string FileKindInEnglish(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something other than a file";
}

std::string ErrorInEnglish(int error) {
  // Not strerror: it follows the process locale, which the QCoreApplication takes from the environment.
  return ErrorTextInEnglish(error);
}
