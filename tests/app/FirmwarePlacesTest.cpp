// Where the firmware file is looked for: the current directory, the user's data folder, the system's
// data folders, in that order; or only the file named on the command line.
#include <gmock/gmock.h>
#include <stdlib.h>

#include <QByteArray>
#include <bit>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BoxLink.h"
#include "CommandLine.h"
#include "FirmwarePlaces.h"
#include "SystemCalls.h"  // mkdtemp

using ::testing::ElementsAre;
using Path = std::filesystem::path;

namespace {

class FirmwarePlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "morlu812-places-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    std::filesystem::create_directory(root / "cwd");
    previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(root / "cwd");
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
      saved.push_back({name, qgetenv(name)});
    qputenv("HOME", QByteArray::fromStdString((root / "home").string()));
    NewLink();
  }

  // A link without a box, its image empty, its messages caught.
  void NewLink() {
    link = std::make_unique<BoxLink>(nullptr);
    link->SetMessageSink([this](const std::string& message, const std::string& detail) {
      messages.push_back(message);
      details.push_back(detail);
    });
  }

  void TearDown() override {
    std::filesystem::current_path(previousDirectory);
    for (const auto& [name, value] : saved) {
      if (value.isNull())
        qunsetenv(name);
      else
        qputenv(name, value);
    }
    std::filesystem::remove_all(root);
  }

  // A firmware file of `size` bytes in `folder`.
  static void Fill(const Path& folder, std::size_t size) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / FirmwareFileName, std::ios::binary) << std::string(size, 'x');
  }

  std::unique_ptr<BoxLink> link;
  Path root;
  Path previousDirectory;
  std::vector<std::pair<const char*, QByteArray>> saved;
  std::vector<std::string> messages;
  std::vector<std::string> details;
};

}  // namespace

TEST_F(FirmwarePlacesTest, WithoutXdgVariablesTheBaseDirectoryDefaultsApply) {
  qunsetenv("XDG_DATA_HOME");
  qunsetenv("XDG_DATA_DIRS");
  EXPECT_THAT(FirmwareSearchPlaces(), ElementsAre(root / "cwd" / FirmwareFileName,
                                                  root / "home/.local/share/morlu812" / FirmwareFileName,
                                                  Path("/usr/local/share/morlu812") / FirmwareFileName,
                                                  Path("/usr/share/morlu812") / FirmwareFileName));
}

// Every combination of filled and empty places: the file comes from the first filled one (each place
// holds a file of its own size), and with all four empty the message lists them in search order.
TEST_F(FirmwarePlacesTest, TheFirstFilledPlaceInSearchOrderWins) {
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "data-home").string()));
  qputenv("XDG_DATA_DIRS",
          QByteArray::fromStdString((root / "system-1").string() + ":" + (root / "system-2").string()));
  const std::vector<Path> folders = {root / "cwd", root / "data-home/morlu812", root / "system-1/morlu812",
                                     root / "system-2/morlu812"};
  std::vector<Path> expectedPlaces;
  for (const Path& folder : folders) expectedPlaces.push_back(folder / FirmwareFileName);
  ASSERT_EQ(FirmwareSearchPlaces(), expectedPlaces);

  for (unsigned filled = 0; filled < 16; ++filled) {
    SCOPED_TRACE("filled places (bit mask): " + std::to_string(filled));
    for (std::size_t i = 0; i < folders.size(); ++i) {
      std::filesystem::remove_all(folders[i] / FirmwareFileName);
      if (filled & (1u << i)) Fill(folders[i], 10 + i);
    }
    messages.clear();
    details.clear();
    NewLink();

    link->SetFirmwarePlaces(FirmwarePlaces(QString()));
    link->LoadFirmwareFile();

    if (filled == 0) {
      EXPECT_THAT(messages, ElementsAre("Max186_a.bin nicht gefunden"));
      std::string list = "Gesucht in:";
      for (const Path& place : expectedPlaces) list += "\n  " + place.string();
      EXPECT_THAT(details, ElementsAre(list));
    } else {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(link->FirmwareImage().size(), 10u + std::countr_zero(filled));
    }
  }
}

// A file named on the command line is the only place: a file in the usual places does not stand in
// for it when it is missing.
TEST_F(FirmwarePlacesTest, AFileGivenOnTheCommandLineIsTheOnlyPlace) {
  Fill(root / "cwd", 10);
  Fill(root / "elsewhere", 20);
  const Path given = root / "elsewhere" / FirmwareFileName;
  const CommandLine line =
      ParseCommandLine({"morlu812", "--simulate", "--firmware", QString::fromStdString(given.string())});
  ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
  EXPECT_THAT(FirmwarePlaces(line.firmware), ElementsAre(given));

  link->SetFirmwarePlaces(FirmwarePlaces(line.firmware));
  link->LoadFirmwareFile();
  EXPECT_EQ(link->FirmwareImage().size(), 20u);

  std::filesystem::remove(given);
  link->LoadFirmwareFile();
  EXPECT_EQ(link->FirmwareImage().size(), 20u);
  EXPECT_THAT(messages, ElementsAre("Max186_a.bin nicht gefunden"));
  EXPECT_THAT(details, ElementsAre("Gesucht in:\n  " + given.string()));

  EXPECT_FALSE(ParseCommandLine({"morlu812", "--firmware", ""}).error.isEmpty());
  EXPECT_FALSE(ParseCommandLine({"morlu812", "--firmware"}).error.isEmpty());
}
