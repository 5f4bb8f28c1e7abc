// The box through the EZ-USB kernel driver: the records each request hands the driver, byte for
// byte, and what they do to an EZ-USB core (the model the USB tests answer with), as the driver
// would carry them out.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DriverBox.h"
#include "EzUsbCoreModel.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One request as the box handed it over, copied at the time of the call so a test can compare it
// afterwards.
struct DriverCall {
  std::uint32_t code = 0;
  Bytes in;
  std::uint32_t outLength = 0;
  // Kept apart from outLength because a write passes no buffer at all, while a download passes one
  // although nothing is read back.
  bool outGiven = false;
};

// The driver as the tests see it: every call kept, and carried out on the core model as the
// general-purpose driver does (0xA0 requests on endpoint 0, a download in pieces the core takes).
class ModelDriver : public EzUsbDriver {
 public:
  // Both references are only borrowed, so the core and the call list must outlive the driver.
  explicit ModelDriver(EzUsbCoreModel& core, std::vector<DriverCall>& calls) : core_(core), calls_(calls) {}
  bool plugged = true;

  std::optional<std::uint32_t> Request(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength,
                                       std::uint8_t* out, std::uint32_t outLength) override {
    // Recorded before the plugged check, so requests that fail are kept too.
    calls_.push_back({code, Bytes(in, in + inLength), outLength, out != nullptr});
    // Set anew by each request: false beside an empty result means there was no box to open, true
    // means the box was there but refused.
    opened_ = plugged;
    if (!plugged) return std::nullopt;
    if (code == IoctlGetDescriptor) {
      // Ids are low byte first: 0x47, 0x05 is vendor 0x0547 and 0x31, 0x21 is product 0x2131. The
      // copy below needs outLength to be at most these 18 bytes.
      const Bytes descriptor{18, 1, 0, 2, 0xFF, 0xFF, 0xFF, 64, 0x47, 0x05, 0x31, 0x21, 0, 0, 0, 0, 0, 1};
      std::copy(descriptor.begin(), descriptor.begin() + outLength, out);
      return outLength;
    }
    if (code == IoctlGetLastError) {
      std::fill(out, out + outLength, 0);
      return outLength;
    }
    if (code == IoctlDownload) {
      // The input record holds only the start address, low byte first; the image itself comes in
      // through the output buffer.
      const std::uint16_t start = static_cast<std::uint16_t>(in[0] | (in[1] << 8));
      for (std::uint32_t done = 0; done < outLength; done += MemoryWriteChunkLength) {
        const auto piece =
            static_cast<std::uint16_t>(std::min<std::uint32_t>(MemoryWriteChunkLength, outLength - done));
        // A refused piece ends the download, and the pieces before it stay in the core's memory.
        if (core_.Answer({0x40, 0xA0, static_cast<std::uint16_t>(start + done), 0, piece}, out + done)
                ->status != 0)
          return std::nullopt;
      }
      return outLength;
    }
    // The vendor request record: value, length and direction tell the control transfer.
    const ControlSetup setup{static_cast<std::uint8_t>(in[8] ? 0xC0 : 0x40), in[0],
                             static_cast<std::uint16_t>(in[2] | (in[3] << 8)), 0,
                             static_cast<std::uint16_t>(in[6] | (in[7] << 8))};
    // A write carries its one data byte inside the record, here copied because the input is const.
    // The reset record A0 00 92 7F 00 00 01 00 00 01 thus writes 1 to address 0x7F92.
    std::uint8_t written = in[9];
    const auto done = core_.Answer(setup, in[8] ? out : &written);
    if (!done || done->status != 0) return std::nullopt;
    // A successful write returns 0 bytes, which is still a value and so differs from the empty
    // result of a failure.
    return in[8] ? static_cast<std::uint32_t>(done->transferred) : 0u;
  }
  bool Opened() const override { return opened_; }

 private:
  EzUsbCoreModel& core_;
  std::vector<DriverCall>& calls_;
  bool opened_ = false;
};

class DriverBoxTest : public ::testing::Test {
 protected:
  DriverBoxTest() {
    auto owned = std::make_unique<ModelDriver>(core, calls);
    // Taken before ownership moves into the box, so that a test can still unplug the driver; valid
    // as long as the box keeps it.
    driver = owned.get();
    box = std::make_unique<DriverBox>(std::move(owned));
  }
  // The core and the calls are declared before the box, so they are destroyed after the driver
  // that refers to them.
  EzUsbCoreModel core;
  std::vector<DriverCall> calls;
  ModelDriver* driver = nullptr;
  std::unique_ptr<DriverBox> box;
};

TEST_F(DriverBoxTest, EachRequestHandsTheDriverItsRecordByteForByte) {
  std::array<std::uint8_t, 32> block{};
  const Bytes image{0x02, 0x00, 0x80, 0x75};
  const struct {
    const char* what;
    std::function<void()> call;
    std::uint32_t code;
    Bytes in;
    std::uint32_t outLength;
    bool outGiven;
  } cases[] = {
      {"descriptor", [&] { box->Descriptor(); }, 0x00222004, {}, 18, true},
      {"8051 held in reset",
       [&] { box->WriteByte(CpuResetRegister, 1); },
       0x00222014,
       {0xA0, 0x00, 0x92, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01},
       0,
       false},
      {"channel block read",
       [&] { box->ReadMemory(ChannelBlockAddress, block); },
       0x00222014,
       {0xA0, 0x00, 0xF0, 0x01, 0x00, 0x00, 0x20, 0x00, 0x01, 0x00},
       32,
       true},
      {"download", [&] { box->Download(FirmwareStartAddress, image); }, 0x0022206D, {0x00, 0x00}, 4, true},
      {"last error", [&] { box->LastError(); }, 0x0022205C, {}, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's call, so that the count below belongs to this case alone.
    calls.clear();
    c.call();
    ASSERT_EQ(calls.size(), 1u);  // one open, one request, one close
    EXPECT_EQ(calls[0].code, c.code);
    EXPECT_EQ(calls[0].in, c.in);
    EXPECT_EQ(calls[0].outLength, c.outLength);
    EXPECT_EQ(calls[0].outGiven, c.outGiven);
  }
}

TEST_F(DriverBoxTest, TheCoreGetsTheImageAndTheReadingsComeBack) {
  Bytes image(3000);
  // The factor 7 is odd, so 256 bytes in a row are all different and a piece put a few bytes off
  // would show.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7);
  // The 8051 stays in reset while its program memory is overwritten and is released only once the
  // image is complete.
  ASSERT_TRUE(box->WriteByte(CpuResetRegister, 1));
  ASSERT_TRUE(box->Download(FirmwareStartAddress, image));
  ASSERT_TRUE(box->WriteByte(CpuResetRegister, 0));
  EXPECT_EQ(core.Peek(0, image.size()), image);
  EXPECT_EQ(core.ResetWrites(), (Bytes{1, 0}));

  // A reading's first byte holds its upper eight bits and the second its lower four: 0xFF, 0x0F
  // gives 255 * 16 + 15 = 4095, and 0x7D, 0x00 gives 125 * 16 = 2000.
  core.Poke(ChannelReadingsAddress, {0xFF, 0x0F, 0x00, 0x00, 0x7D, 0x00});
  TChannelBlock block{};
  ASSERT_TRUE(box->ReadMemory(ChannelBlockAddress, block));
  const TChannelValues values = DecodeChannelBlock(block);
  EXPECT_EQ(values[0], 4095);
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(values[2], 2000);
  EXPECT_EQ(box->LastError().ValueOr(-1), 0);
}

TEST_F(DriverBoxTest, AnUnpluggedBoxIsNoBoxAndCountsAgainWhenItComesBack) {
  ASSERT_TRUE(box->Descriptor());
  EXPECT_EQ(DescriptorVendorId(*box->Descriptor()), 0x0547);
  // Still one after two descriptor requests: a box that stays plugged in is not counted again.
  EXPECT_EQ(box->Arrivals(), 1u);

  driver->plugged = false;
  std::array<std::uint8_t, 4> kept{1, 2, 3, 4};
  // The driver gives no sign of its own when unplugged; a failed request is how the box learns of
  // it.
  EXPECT_EQ(box->Descriptor().Failure(), BoxFailure::NoBox);
  EXPECT_EQ(box->ReadMemory(0, kept).Failure(), BoxFailure::NoBox);
  EXPECT_EQ(kept, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));  // untouched by a failed read

  driver->plugged = true;
  ASSERT_TRUE(box->Descriptor());
  EXPECT_EQ(box->Arrivals(), 2u);

  // The box is still plugged in and opens, but the core refuses the request, so the failure is
  // NotAnswered and not NoBox.
  core.SetBehaviour(EzUsbCoreModel::Behaviour::Stall);
  EXPECT_EQ(box->WriteByte(CpuResetRegister, 1).Failure(), BoxFailure::NotAnswered);
}

}  // namespace
