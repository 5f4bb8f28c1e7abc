// The CSV reader of the file page: any bytes are read or refused with a message, never with
// undefined behaviour, and what is read holds together (OpenedFileChecks.h). The reader cuts a file into
// pieces read side by side; in small pieces, and on two threads, it must give what it gives in
// one piece, and a file that shrinks while it is read (a log rotated by copytruncate) gives no
// samples. The one piece is the input's size: the reader makes room for a piece's rows by its size.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "FuzzSupport.h"
#include "OpenedFileChecks.h"
#include "ReadCsvFile.h"

namespace {

CsvReading Pieces(std::int64_t bytes, int threads) {
  CsvReading how;
  how.pieceBytes = bytes;
  how.threads = threads;
  return how;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadProgress progress;
  const FileRead whole = ReadCsvFile(text, &progress, Pieces(static_cast<std::int64_t>(size) + 1, 1));
  CheckFileRead(whole, Values::Finite);
  Require(!whole.cancelled && !whole.readFailed, "neither cancelled nor failed when nothing asked");

  // Some sixteen pieces, down to a byte, that cut lines anywhere; on two threads for a quarter of
  // the inputs (a pool's threads, made anew for each reading, took most of a run's time).
  const int threads = size % 4 == 0 ? 2 : 1;
  const FileRead pieces =
      ReadCsvFile(text, nullptr, Pieces(1 + static_cast<std::int64_t>(size % 64 + size / 16), threads));
  Require(SameRead(whole, pieces), "the same in small pieces as in one");

  // The source ends at half its size.
  const std::int64_t left = static_cast<std::int64_t>(size / 2);
  const ReadAt shrunk = [&](std::int64_t offset, char* into, std::int64_t bytes) -> std::int64_t {
    const std::int64_t count = std::clamp<std::int64_t>(left - offset, 0, bytes);
    std::memcpy(into, text.data() + offset, static_cast<std::size_t>(count));
    return count;
  };
  const FileRead cut = ReadCsvFileAt(shrunk, static_cast<std::int64_t>(size), nullptr, Pieces(256, 1));
  Require(size == 0 || !cut.file, "no samples from a file cut short while read");
  Require(cut.file || !cut.error.isEmpty(), "a file cut short says why");
  return 0;
}
