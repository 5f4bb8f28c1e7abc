#pragma once
// The file a recording is written along to, as a sink of its rows: each row is appended at once
// through the crash-safe writer (one write per row on an O_APPEND descriptor), and what was written
// is flushed to the disk once a second and at the end of each recording, off the caller's thread, so
// that a crash loses at most the last second's rows. An existing file is continued when it has the
// same header. While it is open it holds the file's lock as a log does (WriterLock), so that neither a
// log nor another recording written along mixes its rows in.
//
// A row or a flush that fails closes the file and tells why (with the errno value, for a message in
// the window's language); the rows written before stay in it.

#include <QTimer>
#include <functional>
#include <string>

#include "AppendFile.h"
#include "CsvFormat.h"
#include "RowSink.h"
#include "WriterLock.h"

class WriteAlongFile : public RowSink {
 public:
  // Told, once the file is closed, why it could not go on.
  using Failed = std::function<void(const AppendFile::Result& failure)>;

  explicit WriteAlongFile(Failed failed);

  // Opens path with the rows' header; a failure leaves it closed. A file whose lock another writer
  // holds is left untouched: Failed, with LockHeld() true.
  AppendFile::Result Open(const std::string& path, LogRowFormat rows);
  bool LockHeld() const { return lockHeld_; }
  const LockHolder& Holder() const { return lock_.Holder(); }
  // Flushes and closes.
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }

  // False when the file is closed, or has failed with this row.
  bool Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
            const TChannelValues& values) override;
  // The recording has ended: its rows go to the disk at once.
  void End() override { Flush(); }
  // Flushes what was written since the last flush, off this thread.
  void Flush();

 private:
  void Fail(const AppendFile::Result& failure);

  Failed failed_;
  WriterLock lock_;
  bool lockHeld_ = false;
  AppendFile file_;
  LogRowFormat rows_ = LogRowFormat({}, DecimalStyle::Point);
  std::string row_;  // reused, so that a row takes no allocation
  QTimer flushTimer_;
  bool dirty_ = false;
};
