// The log on a box on the emulated bus that is unplugged and plugged in again between two presence
// checks, at the default pace of a row and a check a second.
#include <stdio.h>
#include <stdlib.h>

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EmulatedBoxFixture.h"
#include "HeadlessLog.h"

namespace {

using namespace std::chrono_literals;

TEST_F(EmulatedBoxTest, LogNoticesADropOutBetweenTwoChecksAndSendsTheFirmwareAgain) {
  std::string pattern = (std::filesystem::temp_directory_path() / "morlu812-usb-log-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path directory = pattern;
  // An image that reaches over the readings at 0x0200: a box that got it reads its bytes there, one
  // that did not reads zeros.
  const std::vector<std::uint8_t> image = PatternBytes(0x0210);
  std::ofstream(directory / FirmwareFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  link->SetFirmwarePlaces({directory / FirmwareFileName});

  LogSettings settings;
  settings.path = (directory / "log.csv").string();
  settings.interval = 1s;
  settings.duration = 3500ms;
  char* errText = nullptr;
  std::size_t errSize = 0;
  std::FILE* err = open_memstream(&errText, &errSize);
  HeadlessLog log(settings, *link, err, {.settle = 20ms});
  // Rows and checks fall near whole seconds; the box is away from 1.4 s to 1.7 s.
  QTimer::singleShot(1400, [] { TestBus().Unplug(); });
  QTimer::singleShot(1700, [this] { box = TestBus().Plug(An21xxId); });
  EXPECT_EQ(log.Run(), 0);
  std::fclose(err);
  const std::string messages(errText, errSize);
  std::free(errText);

  EXPECT_EQ(log.Absences(), 1) << messages;
  EXPECT_NE(messages.find("the box was unplugged and is back, firmware sent again"), std::string::npos)
      << messages;
  EXPECT_EQ(box.core->Peek(0, image.size()), image) << "the box plugged in again got the firmware";
  std::ifstream file(directory / "log.csv");
  std::vector<std::string> rows;
  for (std::string line; std::getline(file, line);) rows.push_back(line);
  ASSERT_GE(rows.size(), 4u) << messages;  // the header and a row before, around and after the drop-out
  // Every row holds the firmware's bytes: none was read from the box before it had them again.
  const auto readings = [](const std::string& row) { return row.substr(row.find(',', row.find(',') + 1)); };
  for (std::size_t i = 2; i < rows.size(); ++i) EXPECT_EQ(readings(rows[i]), readings(rows[1])) << rows[i];
  EXPECT_EQ(readings(rows[1]).find(",0.000"), std::string::npos) << rows[1];
  std::filesystem::remove_all(directory);
}

}  // namespace
