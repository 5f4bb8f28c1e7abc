/*
 * Opens a path once and does the rest on that descriptor, except for a zip archive, which the
 * session reader gets by its path. A CSV file is read through a callback that several threads may
 * call at once; it shares the descriptor and one atomic errno with them. ReadCsvFileAt waits for
 * its threads before it returns, so both outlive every call.
 */
#include "OpenFileAgain.h"

#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "FileErrorText.h"
#include "RegularFile.h"
#include "SigrokSession.h"
#include "SystemCalls.h"

FileRead OpenFileAgain(const QString& path, ReadProgress* progress, const CsvReading& how) {
  FileRead result;
  // Looked at before it is opened: a FIFO's open waits for a writer, for ever, and no cancel reaches it.
  RegularFileContents opened;
  const FileDescriptor file = OpenRegularFile(std::filesystem::path(path.toStdU16String()), opened);
  using Outcome = RegularFileContents::Outcome;
  if (opened.outcome == Outcome::NotAFile) {
    result.error = QCoreApplication::translate("OpenedFile", "%1 ist keine Datei, sondern %2.")
                       .arg(path, QString::fromStdString(FileKindText(opened.fileType)));
    return result;
  }
  if (file.get() < 0) {
    // A missing file is an outcome of its own, and its message is made from ENOENT.
    const int error = opened.outcome == Outcome::Missing ? ENOENT : opened.errorNumber;
    result.error = QCoreApplication::translate("OpenedFile", "%1 lässt sich nicht öffnen: %2")
                       .arg(path, qt_error_string(error));
    return result;
  }
  // The size is taken once: lines a writer appends later stay unread, and a read that falls short
  // of it counts as a shortened file.
  const auto size = static_cast<std::int64_t>(opened.fileSize);
  if (size == 0) {
    result.error = QCoreApplication::translate("OpenedFile", "Die Datei ist leer.");
    return result;
  }
  char magic[4] = {};
  // A file of under four bytes, or a failed read here, goes on to the CSV reader, which reads from
  // the start again and reports what it meets.
  if (::pread(file.get(), magic, sizeof magic, 0) == sizeof magic && std::memcmp(magic, "PK\x03\x04", 4) == 0)
    return ReadSigrokSession(path, progress);
  std::atomic<int> failure{0};  // the errno of a failed read
  // Positioned reads: the pieces are read from several threads at once.
  const int descriptor = file.get();
  const ReadAt read = [descriptor, &failure](std::int64_t offset, char* into, std::int64_t bytes) {
    std::int64_t done = 0;
    while (done < bytes) {
      const ssize_t got = ::pread(descriptor, into + done, static_cast<std::size_t>(bytes - done),
                                  static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        failure = errno;
        return std::int64_t{-1};
      }
      // The end of the file leaves `done` below `bytes`, which the CSV reader takes as a shortened
      // file.
      if (got == 0) break;
      done += got;
    }
    return done;
  };
  result = ReadCsvFileAt(read, size, progress, how);
  // Replaces the reader's general text with one that names the path and the cause: the errno if a
  // pread failed, else that the file was cut short.
  if (result.readFailed)
    result.error = QCoreApplication::translate("OpenedFile", "%1 lässt sich nicht lesen: %2")
                       .arg(path, failure ? qt_error_string(failure)
                                          : QCoreApplication::translate(
                                                "OpenedFile", "die Datei wurde beim Lesen gekürzt"));
  return result;
}
