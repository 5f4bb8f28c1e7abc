// A box that enumerates but stops answering, through the link: one request waits out its
// timeout and later ones fail at once, the presence step probes the box at most once a second, and a
// box that answers again, or is plugged in anew, is used again.
#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "EmulatedBoxFixture.h"

namespace {

// What Read() gives for a failed reading.
constexpr TChannelValues NoReadings{-1, -1, -1, -1, -1, -1, -1, -1};
constexpr TChannelValues Measured{4095, 291, 32, 0, 2048, 31, 1, 2042};

std::vector<std::uint8_t> ReadingBytes(const TChannelValues& values) {
  std::vector<std::uint8_t> bytes;
  for (const std::int32_t value : values) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 4));
    bytes.push_back(static_cast<std::uint8_t>(value & 0x0F));
  }
  return bytes;
}

class SilentBoxTest : public EmulatedBoxTest {
 protected:
  void SetUp() override {
    EmulatedBoxTest::SetUp();
    box.core->Poke(ChannelReadingsAddress, ReadingBytes(Measured));
    ASSERT_TRUE(link->CheckPresence());
  }

  TChannelValues Read() { return link->ReadChannels().ValueOr(NoReadings); }

  // The main window's once-a-second step: descriptor, presence test, last error (the status line).
  std::int32_t PresenceStep() {
    link->ReadDescriptor();
    EXPECT_TRUE(link->CheckPresence()) << "a silent box is still there";
    return LastError();
  }

  // Requests that reached the box, and among them the probes (GET_STATUS).
  std::size_t Reached() const { return box.core->Requests().size(); }
  std::size_t Probes() const {
    const auto seen = box.core->Requests();
    return static_cast<std::size_t>(std::count_if(seen.begin(), seen.end(), [](const auto& request) {
      return request.setup.requestType == 0x80 && request.setup.request == LIBUSB_REQUEST_GET_STATUS;
    }));
  }

  void GoSilent() {
    box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Ignore);
    EXPECT_EQ(Read(), NoReadings);
    EXPECT_EQ(LastError(), LIBUSB_ERROR_TIMEOUT);
  }

  static void WaitForNextProbe() {
    std::this_thread::sleep_for(std::chrono::milliseconds(LibUsbBox::ProbeIntervalMs));
  }
};

TEST_F(SilentBoxTest, StoppedBoxCostsOneTimedOutRequestThenRequestsFailAtOnce) {
  EXPECT_EQ(Read(), Measured);
  const std::size_t before = Reached();
  GoSilent();
  EXPECT_EQ(Reached(), before + 1);

  // As fifty live-view ticks, recording ticks and a download would ask it: none reaches the box.
  for (int tick = 0; tick < 50; ++tick) EXPECT_EQ(Read(), NoReadings);
  EXPECT_FALSE(usbBox->WriteByte(CpuResetRegister, 1));
  link->DownloadFirmware();
  EXPECT_EQ(Reached(), before + 1);
  EXPECT_EQ(LastError(), LIBUSB_ERROR_TIMEOUT) << "the status line keeps showing the timeout";
}

TEST_F(SilentBoxTest, PresenceStepProbesASilentBoxOnceASecond) {
  GoSilent();
  EXPECT_EQ(PresenceStep(), LIBUSB_ERROR_TIMEOUT);
  EXPECT_EQ(Probes(), 0u) << "not at once after the timeout";
  for (std::size_t step = 1; step <= 2; ++step) {
    WaitForNextProbe();
    const std::size_t before = Reached();
    EXPECT_EQ(PresenceStep(), LIBUSB_ERROR_TIMEOUT);
    EXPECT_EQ(Read(), NoReadings);
    EXPECT_EQ(Probes(), step) << "one probe per step, though the step reads the descriptor twice";
    EXPECT_EQ(Reached(), before + 1);
  }
}

TEST_F(SilentBoxTest, BoxThatAnswersTheProbeIsUsedAgain) {
  GoSilent();
  box.core->SetBehaviour(EzUsbCoreModel::Behaviour::Answer);
  EXPECT_EQ(Read(), NoReadings) << "not asked again before a probe";
  WaitForNextProbe();
  EXPECT_EQ(PresenceStep(), 0);
  EXPECT_EQ(Read(), Measured);
  EXPECT_EQ(LastError(), 0);
}

TEST_F(SilentBoxTest, BoxPluggedInAnewIsUsedAtOnce) {
  GoSilent();
  TestBus().Unplug();
  box = TestBus().Plug(An21xxId);
  box.core->Poke(ChannelReadingsAddress, ReadingBytes(Measured));
  PresenceStep();
  EXPECT_EQ(Read(), Measured);
  EXPECT_EQ(LastError(), 0);
}

}  // namespace
