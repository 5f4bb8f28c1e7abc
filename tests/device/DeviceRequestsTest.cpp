// What each operation of the link asks of the box, request by request; and what the operations give
// when a request cannot be carried out: a failure, never readings of zeros.
#include <gmock/gmock.h>

#include <functional>

#include "DeviceLinkFixture.h"

using ::testing::ElementsAreArray;
using Bytes = std::vector<std::uint8_t>;
using Request = SimulatedBox::Request;

namespace {

struct OperationCase {
  const char* name;
  std::function<void(BoxLink&)> operation;
  Request request;
};

}  // namespace

TEST_F(DeviceLinkTest, EachOperationIsOneRequest) {
  box->Attach();
  const OperationCase cases[] = {
      {"ReadDescriptor", [](BoxLink& l) { l.ReadDescriptor(); }, {Kind::Descriptor, 0, 0, {}, true}},
      {"LastError", [](BoxLink& l) { l.LastError(); }, {Kind::LastError, 0, 0, {}, true}},
      {"ReadChannels", [](BoxLink& l) { l.ReadChannels(); }, {Kind::ReadMemory, 0x01F0, 32, {}, true}},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    box->ClearRequestLog();
    c.operation(*link);
    ASSERT_EQ(box->RequestLog().size(), 1u);
    EXPECT_EQ(box->RequestLog().front(), c.request);
  }
}

TEST_F(DeviceLinkTest, DownloadHoldsTheCpuInResetWhileTheWholeImageGoesToAddressZero) {
  const Bytes image = PatternBytes(1000);
  WriteFirmwareFile(image);
  link->LoadFirmwareFile();
  box->Attach();
  now = std::chrono::seconds(3);

  link->DownloadFirmware();

  const Request expected[] = {{Kind::WriteByte, CpuResetRegister, 1, {1}, true},
                              {Kind::Download, 0x0000, 1000, image, true},
                              {Kind::WriteByte, CpuResetRegister, 1, {0}, true}};
  EXPECT_THAT(box->RequestLog(), ElementsAreArray(expected));
  EXPECT_THAT(Bytes(box->Memory().begin(), box->Memory().begin() + 1000), ElementsAreArray(image));
  EXPECT_EQ(box->Memory()[1000], 0);
  EXPECT_TRUE(box->CpuRunning());
}

namespace {

struct UnreachableCase {
  const char* name;
  std::function<void(SimulatedBox&)> arrange;
  BoxFailure failure;  // of every request
  bool boxGiven = true;
};

}  // namespace

// With no box at all, no box attached, a box that cannot be opened or one that refuses every request,
// every operation fails, the presence test misses the box, and nothing is shown.
TEST_F(DeviceLinkTest, UnreachableBoxGivesFailuresNotZeros) {
  const UnreachableCase cases[] = {
      {"no box given", [](SimulatedBox&) {}, BoxFailure::NoBox, false},
      {"no box attached", [](SimulatedBox&) {}, BoxFailure::NoBox},
      {"box cannot be opened",
       [](SimulatedBox& b) {
         b.Attach();
         b.SetUnreachable(true);
       },
       BoxFailure::NoBox},
      {"every request refused",
       [](SimulatedBox& b) {
         b.Attach();
         b.SetLastError(-5);
         for (const Kind kind :
              {Kind::Descriptor, Kind::WriteByte, Kind::ReadMemory, Kind::Download, Kind::LastError})
           b.SetRequestFails(kind, true);
       },
       BoxFailure::NotAnswered},
  };
  for (const UnreachableCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseBox(std::make_shared<SimulatedBox>([this] { return now; }));
    c.arrange(*box);
    if (!c.boxGiven) UseBox(nullptr);

    const BoxResult<TDeviceDescriptor> descriptor = link->ReadDescriptor();
    ASSERT_FALSE(descriptor);
    EXPECT_EQ(descriptor.Failure(), c.failure);
    EXPECT_FALSE(link->CheckPresence());
    const BoxResult<std::int32_t> error = link->LastError();
    ASSERT_FALSE(error);
    EXPECT_EQ(error.Failure(), c.failure);
    const BoxResult<TChannelValues> values = link->ReadChannels();
    ASSERT_FALSE(values);
    EXPECT_EQ(values.Failure(), c.failure);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(DeviceLinkTest, LastErrorIsTheBoxsValue) {
  box->Attach();
  EXPECT_EQ(link->LastError().ValueOr(1), 0);
  box->SetLastError(-7);
  EXPECT_EQ(link->LastError().ValueOr(1), -7);

  // A request the box refuses leaves its error behind, and the presence test misses the box.
  box->SetLastError(0);
  box->SetRequestFails(Kind::Descriptor, true);
  EXPECT_FALSE(link->CheckPresence());
  EXPECT_EQ(link->LastError().ValueOr(1), SimulatedBox::TransferError);
}

// Nothing of one link's session (its image, its latch, its places) is seen by another over the same
// box: each starts as the program does.
TEST_F(DeviceLinkTest, EachLinkHasStateOfItsOwn) {
  WriteFirmwareFile(PatternBytes(9));
  box->Attach();
  link->LoadFirmwareFile();
  ASSERT_TRUE(link->CheckPresence());
  ASSERT_EQ(link->FirmwareImage().size(), 9u);
  ASSERT_EQ(link->Arrivals(), 1u);

  BoxLink other(box);
  EXPECT_TRUE(other.FirmwareImage().empty());
  EXPECT_FALSE(other.Present());
  EXPECT_EQ(other.Arrivals(), 0u);
  EXPECT_EQ(other.FirmwarePlaces(), std::vector<std::filesystem::path>{FirmwareFileName});
  box->ClearRequestLog();
  EXPECT_TRUE(other.CheckPresence()) << "the first test that sees the box is an arrival";
  ASSERT_EQ(RequestsOfKind(Kind::Download).size(), 1u);
  EXPECT_EQ(RequestsOfKind(Kind::Download)[0].length, 0u) << "an image of its own: none loaded";
  EXPECT_EQ(link->FirmwareImage().size(), 9u);
}
