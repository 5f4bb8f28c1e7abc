// The CSV reader of the file page: any bytes are read or refused with a message, never with
// undefined behaviour, and what is read holds together (KeptChecks.h).

#include <string_view>

#include "FuzzSupport.h"
#include "KeptChecks.h"
#include "KeptCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadProgress progress;
  const KeptRead read = ReadKeptCsv(std::string_view(reinterpret_cast<const char*>(data), size), &progress);
  CheckKeptRead(read, Values::Finite);
  Require(!read.cancelled, "not cancelled when nobody asked");
  return 0;
}
