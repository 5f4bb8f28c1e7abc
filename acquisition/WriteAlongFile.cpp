/*
 * Appends each row as it comes and leaves the disk sync to a one-second timer or the recording's
 * end. The dirty flag links the two: Take sets it, and Flush does nothing without it, so idle
 * ticks cost no sync.
 */
#include "WriteAlongFile.h"

WriteAlongFile::WriteAlongFile(Failed failed) : failed_(std::move(failed)) {
  flushTimer_.setInterval(1000);
  QObject::connect(&flushTimer_, &QTimer::timeout, [this] { Flush(); });
}

AppendFile::Result WriteAlongFile::Open(const std::string& path, LogRowFormat rows) {
  Close();
  // A lock file that cannot be made keeps nobody off, but the file may still be written.
  lockHeld_ = lock_.Take(path) == WriterLock::Outcome::Held;
  // Close does not reset this flag, so LockHeld() keeps answering for the last Open.
  if (lockHeld_) {
    AppendFile::Result held;
    held.status = AppendFile::Status::Failed;
    held.message = path + " is being written to by another writer";
    return held;
  }
  // Stored before the file is opened, since both the header and the whole-row check read rows_.
  rows_ = std::move(rows);
  const AppendFile::Result opened =
      file_.Open(path, rows_.Header(), [this](std::string_view line) { return rows_.IsWholeRow(line); });
  if (opened.status != AppendFile::Status::Ok) {
    lock_.Release();
    return opened;
  }
  dirty_ = true;  // the header, and perhaps a cut torn line
  flushTimer_.start();
  return opened;
}

void WriteAlongFile::Close() {
  flushTimer_.stop();
  file_.Close();  // flushes
  lock_.Release();
  dirty_ = false;
}

bool WriteAlongFile::Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
                          const TChannelValues& values) {
  if (!IsOpen()) return false;
  row_.clear();
  rows_.AppendRow(row_, utc, sinceStart, values);
  const AppendFile::Result written = file_.Append(row_);
  if (written.status != AppendFile::Status::Ok) {
    Fail(written);
    return false;
  }
  dirty_ = true;
  return true;
}

void WriteAlongFile::Flush() {
  if (!IsOpen() || !dirty_) return;
  const AppendFile::Result flushed = file_.SyncInBackground();
  if (flushed.status != AppendFile::Status::Ok) return Fail(flushed);
  dirty_ = false;
}

void WriteAlongFile::Fail(const AppendFile::Result& failure) {
  // Closed before the callback runs, so that the callback finds IsOpen() false and a new Open it
  // makes is not closed again here.
  Close();
  failed_(failure);
}
