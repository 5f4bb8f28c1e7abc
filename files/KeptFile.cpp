/*
 * Turns a path into samples or a message for the user. The checks run from the kind of the file
 * through opening it to its size, and the first four bytes then choose the reader. A zip archive
 * goes by its path to the session reader; anything else is read through a callback on the open
 * descriptor, so the file stays open until that reader returns.
 */
#include "KeptFile.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <filesystem>

#include "FileErrorText.h"
#include "SigrokSession.h"
#include "SystemCalls.h"

KeptRead ReadKeptFile(const QString& path, ReadProgress* progress, const CsvReading& how) {
  KeptRead result;
  // Looked at before it is opened: a FIFO's open waits for a writer, for ever, and no cancel reaches it.
  struct stat status {};
  // When the look itself fails, the code goes on to the open, whose error then says why.
  if (StatFile(std::filesystem::path(path.toStdU16String()), &status) == 0 && !S_ISREG(status.st_mode)) {
    result.error = QCoreApplication::translate("KeptFile", "%1 ist keine Datei, sondern %2.")
                       .arg(path, QString::fromStdString(FileKindText(status.st_mode)));
    return result;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QCoreApplication::translate("KeptFile", "%1 lässt sich nicht öffnen: %2")
                       .arg(path, file.errorString());
    return result;
  }
  if (file.size() == 0) {
    result.error = QCoreApplication::translate("KeptFile", "Die Datei ist leer.");
    return result;
  }
  if (file.peek(4) == QByteArray("PK\x03\x04", 4)) {
    file.close();
    return ReadSigrokSession(path, progress);
  }
  std::atomic<int> failure{0};  // the errno of a failed read
  // Positioned reads: the pieces are read from several threads at once.
  const int descriptor = file.handle();
  const ReadAt read = [descriptor, &failure](std::int64_t offset, char* into, std::int64_t bytes) {
    std::int64_t done = 0;
    // One pread may give fewer bytes than asked: 100 asked and 60 got leaves 40 to read at offset
    // + 60. A total below `bytes` means the file ended early, -1 that a read failed.
    while (done < bytes) {
      const ssize_t got = ::pread(descriptor, into + done, static_cast<std::size_t>(bytes - done),
                                  static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        failure = errno;
        return std::int64_t{-1};
      }
      if (got == 0) break;
      done += got;
    }
    return done;
  };
  result = ReadKeptCsvAt(read, file.size(), progress, how);
  // Without an errno in `failure` no pread failed, so the message says the file was cut short.
  if (result.readFailed)
    result.error = QCoreApplication::translate("KeptFile", "%1 lässt sich nicht lesen: %2")
                       .arg(path, failure ? qt_error_string(failure)
                                          : QCoreApplication::translate(
                                                "KeptFile", "die Datei wurde beim Lesen gekürzt"));
  return result;
}
