// Loading the firmware file: the whole file or, when it cannot be had, a message and an image that is
// never overrun; start-up goes on in every case.
#include <gmock/gmock.h>
#include <unistd.h>

#include <functional>

#include "DeviceLinkFixture.h"

using ::testing::AllOf;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct FileCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> prepare;
  Bytes expectedImage;                    // what FirmwareImage holds afterwards, FirmwareLength bytes of it
  std::vector<std::string> messageParts;  // all in the one message; none means no message
};

}  // namespace

// Each case starts from an image that an earlier load left (five bytes), so that it shows what a
// failed load keeps.
TEST_F(DeviceLinkTest, FirmwareFileLoadsWholeOrNotAtAll) {
  const Bytes earlier = {1, 2, 3, 4, 5};
  const Bytes full = PatternBytes(FirmwareImageSize);
  const FileCase cases[] = {
      {"ordinary file", [](auto& path) { WriteBytes(path, PatternBytes(1000)); }, PatternBytes(1000), {}},
      {"empty file", [](auto& path) { WriteBytes(path, {}); }, {}, {}},
      {"exactly the image size", [&](auto& path) { WriteBytes(path, full); }, full, {}},
      {"missing", [](auto&) {}, earlier, {"Max186_a.bin nicht gefunden"}},
      {"one byte too large",
       [](auto& path) { WriteBytes(path, PatternBytes(FirmwareImageSize + 1)); },
       earlier,
       {"Max186_a.bin", "32769", "32768"}},
      {"read error",
       [](auto& path) { std::filesystem::create_directory(path); },
       {},
       {"Max186_a.bin", "Is a directory"}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = directory / FirmwareFileName;
    std::filesystem::remove_all(path);
    c.prepare(path);
    std::copy(earlier.begin(), earlier.end(), FirmwareImage.begin());
    FirmwareLength = static_cast<std::int32_t>(earlier.size());
    messages.clear();

    LoadFirmwareFile();

    ASSERT_EQ(FirmwareLength, static_cast<std::int32_t>(c.expectedImage.size()));
    EXPECT_THAT(Bytes(FirmwareImage.begin(), FirmwareImage.begin() + FirmwareLength),
                ElementsAreArray(c.expectedImage));
    if (c.messageParts.empty()) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      for (const std::string& part : c.messageParts) EXPECT_THAT(messages[0], HasSubstr(part));
    }
  }
  // The missing file's message is exactly this text.
  std::filesystem::remove_all(directory / FirmwareFileName);
  messages.clear();
  LoadFirmwareFile();
  EXPECT_EQ(messages, std::vector<std::string>{"Max186_a.bin nicht gefunden"});
}

// Without a firmware file every download, at creation and at each arrival, sends an empty image
// between the two reset writes; a missing file is reported once, an empty one not at all.
TEST_F(DeviceLinkTest, EmptyOrMissingFirmwareStillDownloadsBetweenTheResetWrites) {
  for (const bool fileExists : {false, true}) {
    SCOPED_TRACE(fileExists ? "empty file" : "missing file");
    std::filesystem::remove_all(directory / FirmwareFileName);
    if (fileExists) WriteFirmwareFile({});
    box = std::make_shared<SimulatedBox>([this] { return now; });
    SetEzUsbDriver(box);
    box->Attach();
    DevicePresent = false;
    messages.clear();

    LoadFirmwareFile();
    DownloadFirmware();
    ASSERT_TRUE(CheckDevice());
    box->Detach();
    ASSERT_FALSE(CheckDevice());
    box->Attach();
    ASSERT_TRUE(CheckDevice());

    EXPECT_EQ(messages.size(), fileExists ? 0u : 1u);
    EXPECT_EQ(FirmwareLength, 0);
    int downloads = 0;
    const auto& log = box->RequestLog();
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (log[i].code != IoctlDownload) continue;
      ++downloads;
      EXPECT_EQ(log[i].outLength, 0u);
      EXPECT_TRUE(log[i].answered);
      ASSERT_TRUE(i > 0 && i + 1 < log.size());
      EXPECT_EQ(log[i - 1].record, (Bytes{0xA0, 0x00, 0x92, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01}));
      EXPECT_EQ(log[i + 1].record, (Bytes{0xA0, 0x00, 0x92, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
    }
    EXPECT_EQ(downloads, 3);
  }
}

TEST_F(DeviceLinkTest, FirmwareFileIsLookedUpInTheCurrentDirectoryByDefault) {
  SetFirmwareFilePath(FirmwareFileName);
  WriteFirmwareFile(PatternBytes(10));
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  LoadFirmwareFile();
  std::filesystem::current_path(previous);
  EXPECT_EQ(FirmwareLength, 10);
  EXPECT_TRUE(messages.empty());
}
