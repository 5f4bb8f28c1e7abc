#pragma once
// What the harnesses share: a check whose failure is a finding, and a file to hand the readers
// that take a path.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The harness's entry, called by libFuzzer or by the replay of a corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Ends the run with what failed: libFuzzer keeps the input as a crash.
void Require(bool holds, const char* what);

// The path of a file in a folder of the process's own (made once, removed at exit) that holds
// exactly bytes; name tells several apart.
QString ScratchFile(std::string_view name, std::string_view bytes);
// The path such a file would have, for readers that write it themselves.
QString ScratchPath(std::string_view name);
