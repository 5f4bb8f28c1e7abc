#pragma once
// Reads the CSV files and texts the program writes back into samples: a log (either decimal
// style, and a log that later runs were appended to), a write-along file (over one recording or
// several), a saved time or XY recording and the clipboard's tab-separated text, each known by its
// header. Columns named "name/unit" after the channels (a channel's value in its unit) are read as
// channels of their own. Where t/s starts again in a file with a utc column (a later run or
// recording), the utc time places the rows after it, and the restart is a gap.
//
// A line that does not fit the header stops the reading with a message that names the line and
// the column, and nothing is returned; only a last line without its line end (cut off when the
// writer stopped; the copied time recording alone ends without one) is left out, and said.
//
// The file is read in pieces of whole lines, never mapped, on as many cores as there are: the
// pieces are read at once and joined in order, with the same samples and messages as one after
// another. What it takes beyond the samples is a few pieces per core.

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "OpenedFile.h"

// Shared with the thread that reads: how far it is, and whether to stop.
struct ReadProgress {
  std::atomic<std::int64_t> bytesRead{0};
  std::atomic<bool> cancel{false};
};

struct FileRead {
  std::optional<OpenedFile> file;
  QString error;  // for the user, in German; empty with a file or when cancelled
  bool cancelled = false;
  bool readFailed = false;  // the source failed or ended before the size it had
};

// How a file is read: the pieces' size, the threads (0: one per core the process may use), and a
// call after each piece has been joined, given the bytes joined so far.
struct CsvReading {
  std::int64_t pieceBytes = std::int64_t{1} << 20;
  int threads = 0;
  std::function<void(std::int64_t)> pieceJoined;
};

// Reads up to `bytes` bytes at `offset` into `into` and gives how many it read: fewer only where
// the source ends, -1 where it fails. Called from several threads at once.
using ReadAt = std::function<std::int64_t(std::int64_t offset, char* into, std::int64_t bytes)>;

// A source of `size` bytes; one that ends before them is an error (readFailed).
FileRead ReadCsvFileAt(const ReadAt& read, std::int64_t size, ReadProgress* progress = nullptr,
                       const CsvReading& how = {});
FileRead ReadCsvFile(std::string_view text, ReadProgress* progress = nullptr, const CsvReading& how = {});
