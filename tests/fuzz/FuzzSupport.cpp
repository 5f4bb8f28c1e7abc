/*
 * Ends the process on a failed check, and gives files a path, or a path and content, in one
 * temporary folder that all calls share.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    // Static, since a plain local would delete the folder as soon as the lambda returns its path.
    static QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/morlu812-fuzz-XXXXXX"));
    Require(scratch.isValid(), "a scratch folder");
    return std::filesystem::path(scratch.path().toStdU16String());
  }();
  return folder;
}

}  // namespace

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

QString ScratchPath(std::string_view name) {
  return QString::fromStdU16String((ScratchFolder() / name).u16string());
}

QString ScratchFile(std::string_view name, std::string_view bytes) {
  const std::filesystem::path path = ScratchFolder() / name;
  // Truncating keeps a shorter input from ending in the tail of a longer one written earlier under
  // the same name.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only then still shows in good().
  out.close();
  Require(out.good(), "the scratch file written");
  return QString::fromStdU16String(path.u16string());
}
