// Paths in messages: on Windows with its own separators throughout (a folder from Qt has '/', a name
// joined to it '\'), and in UTF-8 whatever the code page; on POSIX as they are.
#include <gtest/gtest.h>

#include "SystemCalls.h"

namespace {

TEST(ShownPath, OneKindOfSeparatorAndUtf8) {
  const std::filesystem::path joined = std::filesystem::path(u8"C:/Users/Jörg/AppData/Local") / "morlu812";
#ifdef _WIN32
  EXPECT_EQ(ShownPath(joined), "C:\\Users\\J\xC3\xB6rg\\AppData\\Local\\morlu812");
#else
  EXPECT_EQ(ShownPath(joined), "C:/Users/J\xC3\xB6rg/AppData/Local/morlu812");
#endif
}

}  // namespace
