// Reading a box id as MORLU812_USB_ID gives it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "UsbBoxIds.h"

// Length alone is not enough: "0x47" and "+547" have four characters and a lenient number parser
// would take them, yet both are refused. Upper and lower case digits are equal in value.
TEST(UsbBoxIds, ParsesFourHexDigitsOnEachSide) {
  const struct {
    const char* text;
    std::optional<UsbId> id;
  } cases[] = {
      {"0547:2131", UsbId{0x0547, 0x2131}},
      {"04B4:8613", UsbId{0x04B4, 0x8613}},
      {"547:2131", std::nullopt},
      {"0547:21310", std::nullopt},
      {"0547-2131", std::nullopt},
      {"0x47:2131", std::nullopt},
      {"+547:2131", std::nullopt},
      {"0547:", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseUsbId(c.text), c.id);
  }
}
