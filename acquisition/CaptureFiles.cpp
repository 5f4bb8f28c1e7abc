/*
 * Sorts a log's rows into one file per triggered capture. The public Take hands each row to
 * capture_, which has the conditions judged on channels_ and calls back into the private Begin,
 * Take and End to open, fill and close a file. Between a successful Begin and the following End
 * capturing_ is true, and only then is file_ asked anything. A plan has to be read with
 * ReadCapturePlan first, since its conditions refer to channels of a table.
 */
#include "CaptureFiles.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "LogConsole.h"

namespace {

using namespace std::chrono;

bool Exists(const std::string& path) {
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be examined counts as not
  // existing, so its number is taken as free.
  return std::filesystem::exists(std::filesystem::path(path), error);
}

// Time needs plan.post and Condition needs plan.stop to be set, as each is dereferenced without a
// test.
std::string EndText(CaptureEnd why, const CapturePlan& plan, const ChannelTable& channels) {
  switch (why) {
    case CaptureEnd::Time: return "its " + SecondsText(*plan.post) + " after the trigger are over";
    case CaptureEnd::Condition: return TriggerText(*plan.stop, channels) + " was met";
    case CaptureEnd::ByHand: return "the log ended";
  }
  return {};
}

}  // namespace

std::variant<CapturePlan, std::string> ReadCapturePlan(const TriggerSettings& settings,
                                                       const ChannelTable& channels) {
  CapturePlan plan;
  auto start = ParseTriggerCondition(settings.start, channels);
  if (auto* error = std::get_if<std::string>(&start)) return "--trigger: " + *error;
  plan.start = std::get<TriggerCondition>(start);
  // An empty stop condition means none and leaves plan.stop unset, while the start condition is
  // parsed in any case.
  if (!settings.stop.empty()) {
    auto stop = ParseTriggerCondition(settings.stop, channels);
    if (auto* error = std::get_if<std::string>(&stop)) return "--until: " + *error;
    plan.stop = std::get<TriggerCondition>(stop);
  }
  plan.pre = settings.pre;
  if (settings.post) plan.post = *settings.post;
  plan.rearm = settings.rearm;
  return plan;
}

std::string NumberedPath(const std::string& path, int number) {
  const std::filesystem::path whole(path);
  std::filesystem::path numbered = whole.parent_path();
  // Only the last extension is split off, and the directory is kept: "logs/a.b.csv" with 3 has the
  // stem "a.b" and becomes "logs/a.b-3.csv".
  numbered /= whole.stem().string() + "-" + std::to_string(number) + whole.extension().string();
  return numbered.string();
}

CaptureFiles::CaptureFiles(CapturePlan capture, const ChannelUnitTable& units,
                           const std::vector<MathChannel>& math, LogFilePlan plan, LogRowFormat format,
                           LogFile::Say say, LogFile::Failed failed)
    : channels_(units),
      plan_(std::move(plan)),
      format_(std::move(format)),
      say_(std::move(say)),
      failed_(std::move(failed)),
      capture_(
          std::move(capture),
          [this](int channel, const TChannelValues& values) {
            // A math channel's gap is NaN, which neither meets a condition nor clears it.
            channels_.Values(values, values_);
            // Conditions number channels from 1, the vector counts from 0: channel 9, the first
            // math channel, is at index 8.
            return values_[static_cast<std::size_t>(channel - 1)];
          },
          *this) {
  // Has to come before the first row: without the math channels values_ would hold the eight
  // inputs alone, and a condition on channel 9 would read past its end.
  channels_.SetMathChannels(math);
  while (Exists(NumberedPath(plan_.path, nextNumber_))) ++nextNumber_;
  say_("waiting for " + TriggerText(capture_.Plan().start, channels_) + " to start a capture into " +
       NumberedPath(plan_.path, nextNumber_));
}

CaptureFiles::~CaptureFiles() = default;

// Armed, no file is written and any row is taken; a capture's file may hold up the pace.
bool CaptureFiles::Ready() {
  // capturing_ is tested first because file_ is null until the first capture begins.
  return !capturing_ || file_->Ready();
}

bool CaptureFiles::Take(system_clock::time_point utc, microseconds sinceStart, const TChannelValues& values) {
  return capture_.Take({utc, sinceStart, values});
}

void CaptureFiles::End() {
  capture_.Stop();
}

void CaptureFiles::Reopen() {
  if (capturing_) file_->Reopen();
}

bool CaptureFiles::Begin(int number, const CaptureRow& trigger, int preRows) {
  while (Exists(NumberedPath(plan_.path, nextNumber_))) ++nextNumber_;
  LogFilePlan plan = plan_;
  // The number is used up even if opening then fails. With log-1.csv and log-2.csv present the
  // file is log-3.csv and the next search starts at 4, while the capture's own number may still be
  // 1.
  plan.path = NumberedPath(plan_.path, nextNumber_++);
  file_ = std::make_unique<LogFile>(plan, format_, say_, failed_);
  if (const int status = file_->Open(); status != 0) {
    failed_(status);
    return false;
  }
  // Set only once the file is open, so that after a failed Open the private End returns at once
  // and writes nothing.
  capturing_ = true;
  file_->Start();
  rows_ = 0;
  names_.push_back(file_->Name());
  say_(WithUtcNow("capture " + std::to_string(number) + " into " + file_->Name() + ": " +
                  TriggerText(capture_.Plan().start, channels_) + " at t = " +
                  SecondsText(trigger.sinceStart) + ", " + CountText(preRows, "row", "rows") + " before it"));
  return true;
}

bool CaptureFiles::Take(const CaptureRow& row) {
  // A row the file refuses is not counted, so the number told at the end covers accepted rows
  // only.
  if (!file_->Take(row.utc, row.sinceStart, row.values)) return false;
  ++rows_;
  return true;
}

// The file stays until the next capture: a failing row ends the log, and with it the capture, from
// within the file's own Take.
void CaptureFiles::End(CaptureEnd why) {
  if (!capturing_) return;
  // Cleared before the file is ended, so a repeated End finds nothing to do.
  capturing_ = false;
  say_(WithUtcNow("capture " + std::to_string(capture_.Captures()) + " ends, " +
                  EndText(why, capture_.Plan(), channels_) + ": " + CountText(rows_, "row", "rows") + " in " +
                  file_->Name()));
  file_->End();
  if (why != CaptureEnd::ByHand && capture_.Plan().rearm)
    say_(WithUtcNow("waiting for " + TriggerText(capture_.Plan().start, channels_) + " again"));
}
