/*
 * Picks the reader by the file's first bytes: a zip signature sends the path to the sigrok reader,
 * other content is mapped into memory and parsed as text.
 */
#include "KeptFile.h"

#include <QCoreApplication>
#include <QFile>

#include "SigrokSession.h"

KeptRead ReadKeptFile(const QString& path, ReadProgress* progress) {
  KeptRead result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QCoreApplication::translate("KeptFile", "%1 lässt sich nicht öffnen: %2")
                       .arg(path, file.errorString());
    return result;
  }
  // Has to come before map, which fails for a length of zero.
  if (file.size() == 0) {
    result.error = QCoreApplication::translate("KeptFile", "Die Datei ist leer.");
    return result;
  }
  // peek leaves the read position where it was.
  if (file.peek(4) == QByteArray("PK\x03\x04", 4)) {
    file.close();
    return ReadSigrokSession(path, progress);
  }
  // Mapped, not read: the parser goes through it once, and the page cache holds it anyway.
  const uchar* bytes = file.map(0, file.size());
  if (!bytes) {
    result.error = QCoreApplication::translate("KeptFile", "%1 lässt sich nicht lesen: %2")
                       .arg(path, file.errorString());
    return result;
  }
  result = ReadKeptCsv(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(file.size())),
      progress);
  // Only once the parser has returned, because its text view points into the mapping.
  file.unmap(const_cast<uchar*>(bytes));
  return result;
}
