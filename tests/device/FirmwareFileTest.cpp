// Loading the firmware file: the whole file or, when it cannot be had, a message and an image that is
// never overrun; start-up goes on in every case, and nothing behind the name can make it wait.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "DeviceLinkFixture.h"
#include "ScopedFilePermissionChecks.h"
#include "Watchdog.h"

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct FileCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> prepare;
  Bytes expectedImage;                    // what the image holds afterwards
  std::vector<std::string> messageParts;  // all in the one message; none means no message
};
}  // namespace

// Each case starts from an image that an earlier load left (five bytes), so that it shows what a
// failed load keeps. A file that is not a regular one, or that cannot be opened, is told in German,
// with its name and what it is, and nothing behind it is waited for.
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
       {"Max186_a.bin ist zu groß", "32769", "32768"}},
#ifndef _WIN32  // FIFOs are POSIX's
      {"FIFO",
       [](auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       earlier,
       {"Max186_a.bin ist keine Datei, sondern eine benannte Pipe (FIFO)"}},
#endif
      {"directory",
       [](auto& path) { std::filesystem::create_directory(path); },
       earlier,
       {"Max186_a.bin ist keine Datei, sondern ein Verzeichnis"}},
      {"device file behind a link",
       [](auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
       earlier,
       {"Max186_a.bin ist keine Datei, sondern eine Gerätedatei"}},
      {"link loop",
       [](auto& path) { std::filesystem::create_symlink(path, path); },
       earlier,
       {"Max186_a.bin konnte nicht geöffnet werden: zu viele Ebenen symbolischer Links"}},
      {"unreadable file",
       [](auto& path) {
         WriteBytes(path, PatternBytes(10));
         std::filesystem::permissions(path, std::filesystem::perms::none);
       },
       earlier,
       {"Max186_a.bin konnte nicht geöffnet werden: Zugriff verweigert"}},
      // A regular file of size 0 whose first read fails: nothing of it may stay in the image.
      {"read error",
       [](auto& path) { std::filesystem::create_symlink("/proc/self/mem", path); },
       {},
       {"Max186_a.bin konnte nicht gelesen werden: Ein-/Ausgabefehler"}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = directory / FirmwareFileName;
    std::filesystem::remove_all(path);
    WriteBytes(path, earlier);
    link->LoadFirmwareFile();
    std::filesystem::remove(path);
    c.prepare(path);
    messages.clear();

    {
      const ScopedFilePermissionChecks asAnyUser;
      const Watchdog watchdog(10);
      link->LoadFirmwareFile();
    }

    EXPECT_THAT(Bytes(link->FirmwareImage().begin(), link->FirmwareImage().end()),
                ElementsAreArray(c.expectedImage));
    if (c.messageParts.empty()) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      for (const std::string& part : c.messageParts) EXPECT_THAT(messages[0], HasSubstr(part));
      // The C library's English texts stay out of the German sentences.
      for (const char* english : {"Permission", "directory", "symbolic", "Input/output"})
        EXPECT_THAT(messages[0], Not(HasSubstr(english)));
    }
  }
}

// The missing file's message is exactly its text; the places searched come as its detail and go to
// standard error as well, before the sink (the window's modal dialog) shows them.
TEST_F(DeviceLinkTest, MissingFirmwareFileTellsThePlacesSearched) {
  const std::vector<std::filesystem::path> places = {directory / "first" / FirmwareFileName,
                                                     directory / "second" / FirmwareFileName};
  link->SetFirmwarePlaces(places);
  std::ostringstream standardError;
  std::streambuf* const kept = std::cerr.rdbuf(standardError.rdbuf());
  std::vector<std::string> details;
  std::string errorWhenShown;
  link->SetMessageSink([&](const std::string& message, const std::string& detail) {
    messages.push_back(message);
    details.push_back(detail);
    errorWhenShown = standardError.str();
  });
  link->LoadFirmwareFile();
  std::cerr.rdbuf(kept);

  EXPECT_EQ(messages, std::vector<std::string>{"Max186_a.bin nicht gefunden"});
  const std::string list = "Gesucht in:\n  " + places[0].string() + "\n  " + places[1].string();
  EXPECT_EQ(details, std::vector<std::string>{list});
  EXPECT_THAT(errorWhenShown, HasSubstr("Max186_a.bin nicht gefunden\n" + list));
}

// The first place that holds anything by the name is the one used; a place where the name leads
// nowhere is passed over.
TEST_F(DeviceLinkTest, FirmwareFileComesFromTheFirstPlaceThatHoldsIt) {
  std::filesystem::create_directories(directory / "a");
  std::filesystem::create_directories(directory / "b");
  const std::filesystem::path first = directory / "a" / FirmwareFileName;
  const std::filesystem::path second = directory / "b" / FirmwareFileName;
  WriteBytes(second, PatternBytes(7));
  link->SetFirmwarePlaces({first, second});

  std::filesystem::create_symlink(directory / "nowhere", first);
  link->LoadFirmwareFile();
  EXPECT_EQ(link->FirmwareImage().size(), 7u);
  EXPECT_TRUE(messages.empty());

  // A broken file in the first place is told rather than silently replaced by the second, whose
  // bytes would otherwise come in anew.
  std::filesystem::remove(first);
  std::filesystem::create_directory(first);
  WriteBytes(second, PatternBytes(8));
  link->LoadFirmwareFile();
  EXPECT_EQ(link->FirmwareImage().size(), 7u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_THAT(messages[0], HasSubstr(first.string() + " ist keine Datei"));
}

// Without a firmware file every download, at creation and at each arrival, sends an empty image
// between the two reset writes; a missing file is reported once, an empty one not at all.
TEST_F(DeviceLinkTest, EmptyOrMissingFirmwareStillDownloadsBetweenTheResetWrites) {
  for (const bool fileExists : {false, true}) {
    SCOPED_TRACE(fileExists ? "empty file" : "missing file");
    std::filesystem::remove_all(directory / FirmwareFileName);
    if (fileExists) WriteFirmwareFile({});
    UseBox(std::make_shared<SimulatedBox>([this] { return now; }));
    box->Attach();
    messages.clear();

    link->LoadFirmwareFile();
    link->DownloadFirmware();
    ASSERT_TRUE(link->CheckPresence());
    box->Detach();
    ASSERT_FALSE(link->CheckPresence());
    box->Attach();
    ASSERT_TRUE(link->CheckPresence());

    EXPECT_EQ(messages.size(), fileExists ? 0u : 1u);
    EXPECT_TRUE(link->FirmwareImage().empty());
    const SimulatedBox::Request hold{Kind::WriteByte, CpuResetRegister, 1, {1}, true};
    const SimulatedBox::Request release{Kind::WriteByte, CpuResetRegister, 1, {0}, true};
    int downloads = 0;
    const auto& log = box->RequestLog();
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (log[i].kind != Kind::Download) continue;
      ++downloads;
      EXPECT_EQ(log[i].length, 0u);
      EXPECT_TRUE(log[i].answered);
      ASSERT_TRUE(i > 0 && i + 1 < log.size());
      EXPECT_EQ(log[i - 1], hold);
      EXPECT_EQ(log[i + 1], release);
    }
    EXPECT_EQ(downloads, 3);
  }
}

TEST_F(DeviceLinkTest, FirmwareFileIsLookedUpInTheCurrentDirectoryByDefault) {
  link->SetFirmwarePlaces({});
  WriteFirmwareFile(PatternBytes(10));
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  link->LoadFirmwareFile();
  std::filesystem::current_path(previous);
  EXPECT_EQ(link->FirmwareImage().size(), 10u);
  EXPECT_TRUE(messages.empty());
}
