// The presence test: the firmware goes into the box once per arrival, an arrival being a test that sees
// a vendor id while the latch is down, or one that sees a box that was plugged in since the last test.
#include <vector>

#include "DeviceLinkFixture.h"

namespace {

enum class Step {
  Attach,
  Detach,
  SetVendorId,  // value: the id the box reports
  Create,       // the window's creation: load the firmware file, then download
  Check,        // value: what the presence test should return
};

struct Action {
  Step step;
  int value = 0;
  int downloads = 0;  // downloads the step should cause
};

struct Scenario {
  const char* name;
  std::vector<Action> actions;
};

}  // namespace

TEST_F(DeviceLinkTest, PresenceTestDownloadsOncePerArrival) {
  const Scenario scenarios[] = {
      {"attached at start",
       {{Step::Attach},
        {Step::Create, 0, 1},
        {Step::Check, true, 1},
        {Step::Check, true},
        {Step::Check, true}}},
      {"attached later", {{Step::Create}, {Step::Check, false}, {Step::Attach}, {Step::Check, true, 1}}},
      {"unplugged, then plugged in again",
       {{Step::Attach},
        {Step::Create, 0, 1},
        {Step::Check, true, 1},
        {Step::Detach},
        {Step::Check, false},
        {Step::Check, false},
        {Step::Attach},
        {Step::Check, true, 1},
        {Step::Check, true}}},
      // Powered up anew without its firmware: an arrival however short the absence.
      {"unplugged and plugged in between two tests",
       {{Step::Attach},
        {Step::Check, true, 1},
        {Step::Detach},
        {Step::Attach},
        {Step::Check, true, 1},
        {Step::Check, true}}},
      {"vendor id 0x0400", {{Step::SetVendorId, 0x0400}, {Step::Attach}, {Step::Check, true, 1}}},
      {"vendor id 0", {{Step::SetVendorId, 0}, {Step::Attach}, {Step::Check, false}}},
  };
  WriteFirmwareFile(PatternBytes(64));
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    UseBox(std::make_shared<SimulatedBox>([this] { return now; }));
    for (std::size_t i = 0; i < scenario.actions.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Action& action = scenario.actions[i];
      box->ClearRequestLog();
      switch (action.step) {
        case Step::Attach: box->Attach(); break;
        case Step::Detach: box->Detach(); break;
        case Step::SetVendorId: box->SetIds(static_cast<std::uint16_t>(action.value), 0x2131); break;
        case Step::Create:
          link->LoadFirmwareFile();
          link->DownloadFirmware();
          break;
        case Step::Check: EXPECT_EQ(link->CheckPresence(), action.value != 0); break;
      }
      EXPECT_EQ(RequestsOfKind(Kind::Download).size(), static_cast<std::size_t>(action.downloads));
    }
  }
  EXPECT_TRUE(messages.empty());
}
