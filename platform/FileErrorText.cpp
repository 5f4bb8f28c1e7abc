#include "FileErrorText.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::string FileErrorText(int error, FileAccess access) {
  const bool write = access == FileAccess::Write;
  switch (error) {
    case EACCES:
    case EPERM:
      return write ? "Zugriff verweigert (keine Schreibberechtigung)"
                   : "Zugriff verweigert (keine Leseberechtigung)";
    case ELOOP: return "zu viele Ebenen symbolischer Links (eine Schleife?)";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case ENOENT: return write ? "der Ordner ist nicht vorhanden" : "nicht vorhanden";
    case ENOTDIR: return "ein Teil des Pfads ist kein Verzeichnis";
    case EISDIR: return "es ist ein Verzeichnis";
    case EIO: return "Ein-/Ausgabefehler";
    case EMFILE:
    case ENFILE: return "zu viele offene Dateien";
    case ENOMEM: return "nicht genug Speicher";
    case EOVERFLOW: return "die Datei ist für diesen Zugriff zu groß";
    case ESTALE: return "veraltetes Dateihandle (Netzlaufwerk)";
    case ENXIO:
    case ENODEV: return "kein Gerät dahinter";
    case ENOSPC: return "der Datenträger ist voll";
    case EDQUOT: return "das Speicherkontingent (Quota) ist erschöpft";
    case EROFS: return "der Datenträger ist schreibgeschützt";
    case EFBIG: return "die Datei würde größer als erlaubt";
    case ETXTBSY: return "die Datei wird gerade ausgeführt";
    case EPIPE: return "niemand liest mehr (die Pipe ist geschlossen)";
    default: {
      // The symbolic name is no English sentence and helps whoever looks it up.
      const char* name = ::strerrorname_np(error);
      return "Systemfehler Nr. " + std::to_string(error) + (name ? std::string(" (") + name + ")" : "");
    }
  }
}

std::string FileKindText(mode_t mode) {
  if (S_ISDIR(mode)) return "ein Verzeichnis";
  if (S_ISFIFO(mode)) return "eine benannte Pipe (FIFO)";
  if (S_ISCHR(mode)) return "eine Gerätedatei (zeichenorientiert)";
  if (S_ISBLK(mode)) return "eine Gerätedatei (blockorientiert)";
  if (S_ISSOCK(mode)) return "ein Socket";
  return "ein Eintrag unbekannter Art";
}
