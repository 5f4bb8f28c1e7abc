// The sigrok session reader. An input that starts as a zip archive does ("PK\3\4") is the file
// itself, which tries libzip's reading of the archive; any other is taken as the entries of a
// session, which the harness puts into an archive, so that the reader's own work (the metadata,
// the chunks and their samples) sees mutated text and numbers rather than a broken checksum:
//
//   @@ metadata
//   [device 1]
//   samplerate=10 Hz
//   analog1=Ch1
//   @@ analog-1-1-1
//   (the samples, little-endian 32-bit floats)
//
// Each entry starts with "@@ " and its name on a line of its own, at the start of the input or
// after a line end, and holds what follows up to the line end before the next entry.

#include <zip.h>

#include <QFile>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "OpenedFileChecks.h"
#include "SigrokSession.h"

namespace {

// What the samples may take: a session beyond it is refused before its entries are unpacked, so
// that a zip bomb is a finding only where the memory goes past the run's limit (scripts/fuzz.sh).
constexpr std::uint64_t kMemoryBudget = std::uint64_t{256} << 20;

struct Entry {
  std::string name;
  std::string_view content;
};

std::vector<Entry> Entries(std::string_view input) {
  constexpr std::string_view kMark = "\n@@ ";
  constexpr auto npos = std::string_view::npos;
  const auto nameAfter = [&](std::size_t mark) { return mark == npos ? npos : mark + kMark.size(); };
  std::vector<Entry> entries;
  std::size_t nameStart =
      input.starts_with(kMark.substr(1)) ? kMark.size() - 1 : nameAfter(input.find(kMark));
  while (nameStart != npos && entries.size() < 64) {
    const std::size_t nameEnd = std::min(input.find('\n', nameStart), input.size());
    const std::size_t contentStart = std::min(nameEnd + 1, input.size());
    const std::size_t next = input.find(kMark, nameEnd);  // the name's line end may begin it
    const std::size_t contentEnd = std::max(next == npos ? input.size() : next, contentStart);
    entries.push_back({std::string(input.substr(nameStart, nameEnd - nameStart)),
                       input.substr(contentStart, contentEnd - contentStart)});
    nameStart = nameAfter(next);
  }
  return entries;
}

// The archive of the entries, stored uncompressed; false when libzip refuses it (an empty name).
bool WriteArchive(const QString& path, const std::vector<Entry>& entries) {
  QFile::remove(path);
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  Require(archive != nullptr, "a scratch archive made");
  for (const Entry& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  QString path;
  if (input.starts_with(std::string_view("PK\3\4", 4))) {
    path = ScratchFile("session.sr", input);
  } else {
    const std::vector<Entry> entries = Entries(input);
    if (entries.empty()) return 0;
    path = ScratchPath("session.sr");
    if (!WriteArchive(path, entries)) return 0;
  }
  ReadProgress progress;
  const FileRead read = ReadSigrokSession(path, &progress, kMemoryBudget);
  CheckFileRead(read, Values::AnyFloat);
  Require(!read.file || read.file->Bytes() <= kMemoryBudget, "a session read takes no more than its budget");
  Require(!read.cancelled, "not cancelled when nobody asked");
  return 0;
}
