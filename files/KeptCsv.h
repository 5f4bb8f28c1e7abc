#pragma once
// Reads the CSV files and texts the program writes back into samples: a log (either decimal
// style), a write-along file, a saved time or XY recording and the clipboard's tab-separated text,
// each known by its header. Columns named "name/unit" after the channels (a channel's value in its
// unit) are read as channels of their own.
//
// A line that does not fit the header stops the reading with a message that names the line and
// the column, and nothing is returned; only a last line without its line end (cut off when the
// writer stopped; the copied time recording alone ends without one) is left out, and said.

#include <QString>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "KeptSamples.h"

// Shared with the thread that reads: how far it is, and whether to stop.
struct ReadProgress {
  std::atomic<std::int64_t> bytesRead{0};
  std::atomic<bool> cancel{false};
};

struct KeptRead {
  std::optional<KeptSamples> samples;
  QString error;  // for the user, in German; empty with samples or when cancelled
  bool cancelled = false;
};

KeptRead ReadKeptCsv(std::string_view text, ReadProgress* progress = nullptr);
