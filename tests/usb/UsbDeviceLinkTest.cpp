// The link's own operations on a box on the emulated bus, through libusb and usbdevfs.
#include <libusb.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "EmulatedBoxFixture.h"
#include "ScopedFilePermissionChecks.h"

namespace {

// The image goes into the link's image through a file, as at program start.
void LoadFirmware(BoxLink& link, const std::vector<std::uint8_t>& image) {
  // The process id in the name keeps two test programs running at once from sharing one file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("morlu812-usb-firmware-" + std::to_string(::getpid()));
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // link reads the file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  link.SetFirmwarePlaces({file});
  link.LoadFirmwareFile();
  std::filesystem::remove(file);
  // The file is already gone here, so the size is that of the image held in memory.
  EXPECT_EQ(link.FirmwareImage().size(), image.size());
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character after the last hit, so overlapping hits count too: "aa"
  // occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

TEST_F(EmulatedBoxTest, PresenceComesFromTheDescriptor) {
  EXPECT_TRUE(link->CheckPresence());
  const BoxResult<TDeviceDescriptor> descriptor = link->ReadDescriptor();
  ASSERT_TRUE(descriptor);
  const std::vector<std::uint8_t> sent = EmulatedUsbBus::DeviceDescriptor(An21xxId);
  EXPECT_EQ(std::vector<std::uint8_t>(descriptor->begin(), descriptor->end()), sent);
  EXPECT_EQ(LastError(), 0);
}

TEST_F(EmulatedBoxTest, ReadChannelsDecodesTheBlockAt01F0) {
  // These 16 bytes come first in the 32-byte block; a decoder that started here would give 0xEE
  // values.
  std::vector<std::uint8_t> block(16, 0xEE);  // fetched, not used
  const std::vector<std::uint8_t> pairs = {0xFF, 0x0F, 0x12, 0x03, 0x00, 0x20, 0x00, 0x00,
                                           0x80, 0x00, 0x01, 0x0F, 0xFF, 0xFF, 0x7F, 0x0A};
  block.insert(block.end(), pairs.begin(), pairs.end());
  box.core->Poke(0x01F0, block);
  const BoxResult<TChannelValues> values = link->ReadChannels();
  ASSERT_TRUE(values);
  // Each pair gives first * 16 + second, with the second byte added whole. 0x12, 0x03 gives 288 +
  // 3 = 291, and 0xFF, 0xFF gives 4080 + 255 = 4335, which is above 4095 and so rules out a plain
  // 12-bit merge.
  EXPECT_EQ(*values, (TChannelValues{4095, 291, 32, 0, 2048, 31, 4335, 2042}));
  const std::vector<EzUsbCoreModel::Request> seen = box.core->Requests();
  // Exactly one request: all eight channels come from a single transfer, and seen[0] below needs
  // the entry to exist.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].setup.value, 0x01F0);
  EXPECT_EQ(seen[0].setup.length, 32);
}

TEST_F(EmulatedBoxTest, DownloadFirmwareHoldsThe8051InResetAroundTheImage) {
  const std::vector<std::uint8_t> image = PatternBytes(5000);
  LoadFirmware(*link, image);
  link->DownloadFirmware();
  EXPECT_EQ(box.core->ResetWrites(), (std::vector<std::uint8_t>{1, 0}));
  const std::vector<EzUsbCoreModel::Request> seen = box.core->Requests();
  // Two reset writes and at least one image write; front() and back() below also need a list that
  // is not empty.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front().setup.value, CpuResetRegister);
  EXPECT_EQ(seen.back().setup.value, CpuResetRegister);
  // In between, the image in order: each write starts where the one before ended.
  std::size_t next = 0;
  // Skips the first and last requests, the reset writes. The sizes add up in next, so a gap, an
  // overlap or a swapped write shows as a wrong start address.
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
    EXPECT_EQ(seen[i].setup.value, next) << "write " << i;
    next += seen[i].written.size();
  }
  EXPECT_EQ(next, image.size());
  EXPECT_EQ(box.core->Peek(0, image.size()), image);
}

TEST_F(EmulatedBoxTest, StalledReadingFailsWithANegativeError) {
  // Readings are in place, so the stall alone accounts for the failure.
  box.core->Poke(ChannelReadingsAddress, std::vector<std::uint8_t>(16, 0x07));
  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Stall);
  EXPECT_EQ(link->ReadChannels().Failure(), BoxFailure::NotAnswered);
  EXPECT_EQ(LastError(), LIBUSB_ERROR_PIPE);
}

// A block answered only in part is no reading, though the transfer itself went well.
TEST_F(EmulatedBoxTest, ReadingAnsweredWithFewerThan32BytesFails) {
  box.core->Poke(ChannelReadingsAddress, std::vector<std::uint8_t>(16, 0x07));
  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Short);
  EXPECT_EQ(link->ReadChannels().Failure(), BoxFailure::ShortAnswer);
  // LastError() stays 0 here, so a caller learns of the short block from Failure() alone.
  EXPECT_EQ(LastError(), 0);
}

TEST_F(EmulatedBoxTest, UnansweredRequestTimesOutWithinItsBound) {
  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Ignore);
  const auto start = std::chrono::steady_clock::now();
  const BoxResult<TChannelValues> values = link->ReadChannels();
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound shows that the link really waited, with 50 ms of tolerance; the upper one
  // leaves room for cancelling the request on a slow machine.
  EXPECT_GE(waited, std::chrono::milliseconds(LibUsbBox::RequestTimeoutMs - 50));
  EXPECT_LT(waited, std::chrono::milliseconds(3 * LibUsbBox::RequestTimeoutMs));
  EXPECT_FALSE(values);
  EXPECT_EQ(LastError(), LIBUSB_ERROR_TIMEOUT);
}

TEST_F(EmulatedBoxTest, RemovedBoxIsAbsentAndGetsTheFirmwareWhenBack) {
  const std::vector<std::uint8_t> image = PatternBytes(300);
  LoadFirmware(*link, image);
  ASSERT_TRUE(link->CheckPresence());
  box.core->Poke(ChannelReadingsAddress, std::vector<std::uint8_t>(16, 0x01));

  TestBus().Unplug();
  // The read itself notices the removal, before a presence test has run.
  EXPECT_EQ(link->ReadChannels().Failure(), BoxFailure::NoBox);
  EXPECT_EQ(LastError(), LIBUSB_ERROR_NO_DEVICE);
  EXPECT_FALSE(link->CheckPresence());
  EXPECT_EQ(LastError(), LIBUSB_ERROR_NO_DEVICE) << "the error outlives the box";

  box = TestBus().Plug(An21xxId);
  EXPECT_TRUE(link->CheckPresence());
  // box now stands for the new arrival, so these two writes belong to the download made by the
  // CheckPresence just above.
  EXPECT_EQ(box.core->ResetWrites(), (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(box.core->Peek(0, image.size()), image);
  EXPECT_EQ(LastError(), 0);
}

// Unplugged and plugged in again between two presence tests: the box is not read until the next test
// has seen it and sent it the firmware.
TEST_F(EmulatedBoxTest, BoxPluggedInAgainBetweenTwoTestsGetsTheFirmwareBeforeItIsRead) {
  // 300 bytes from address 0 end below 0x01F0, so the download does not overwrite the readings
  // poked below. A much longer image would.
  const std::vector<std::uint8_t> image = PatternBytes(300);
  LoadFirmware(*link, image);
  ASSERT_TRUE(link->CheckPresence());
  TestBus().Unplug();
  box = TestBus().Plug(An21xxId);
  box.core->Poke(ChannelReadingsAddress, std::vector<std::uint8_t>(16, 0x01));

  EXPECT_FALSE(link->ReadChannels());
  // The second read shows that a failed read does not open the new box by itself.
  EXPECT_FALSE(link->ReadChannels());
  EXPECT_TRUE(box.core->Requests().empty()) << "nothing reaches the box before the presence test";
  EXPECT_TRUE(link->CheckPresence());
  EXPECT_EQ(box.core->ResetWrites(), (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(box.core->Peek(0, image.size()), image);
  // Each pair is 0x01, 0x01, so each channel reads 1 * 16 + 1 = 17. A failed read would give the
  // default value instead and not match.
  EXPECT_EQ(link->ReadChannels().ValueOr({}), (TChannelValues{17, 17, 17, 17, 17, 17, 17, 17}));
  EXPECT_TRUE(link->CheckPresence());
  // Still the two writes of the first download: a presence test that finds the same box again
  // sends nothing.
  EXPECT_EQ(box.core->ResetWrites().size(), 2u) << "one download per arrival";
}

TEST_F(EmulatedBoxTest, BoxThatRefusesToOpenIsPresentWithAnErrorAndAHint) {
  TestBus().RestrictNode(true);
  ScopedFilePermissionChecks asAnyUser;
  // Presence does not depend on opening the node: the box counts as present while LastError()
  // tells why it cannot be used.
  EXPECT_TRUE(link->CheckPresence());
  EXPECT_EQ(LastError(), LIBUSB_ERROR_ACCESS);
  EXPECT_FALSE(link->ReadChannels());
  EXPECT_TRUE(link->CheckPresence());
  EXPECT_TRUE(box.core->Requests().empty());
  // Two presence tests and a read have run by now, yet the hint appears once and is not repeated
  // at each attempt.
  EXPECT_EQ(Occurrences(hints.str(), "no permission"), 1u) << hints.str();
  EXPECT_EQ(Occurrences(hints.str(), "60-morlu812.rules"), 1u) << hints.str();
}
