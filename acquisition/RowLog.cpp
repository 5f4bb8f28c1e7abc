#include "RowLog.h"

#include <QCoreApplication>
#include <utility>

#include "Acquisition.h"
#include "CaptureFiles.h"
#include "LogFile.h"
#include "LogSummary.h"
#include "NetworkOutputs.h"
#include "ScheduledPace.h"
#include "SignalPipe.h"

namespace {

using namespace std::chrono;

// Intervals below this get t/s in microseconds: at a few milliseconds a row's own millisecond says
// little, and two rows can fall into one.
constexpr milliseconds kMicrosecondsBelow{10};

}  // namespace

RowLog::RowLog(LogSettings settings, Acquisition& acquisition, LogConsole& console, LogTiming timing)
    : settings_(std::move(settings)),
      timing_(timing),
      console_(console),
      rows_(acquisition.ScheduleRows(settings_.interval, {settings_.duration, settings_.count})),
      scheduler_(rows_.Scheduler()),
      box_(acquisition, rows_, console_, timing_.settle, [this] { Finish(0); }),
      tally_(settings_.channels) {
  // The sinks are asked as the pace's gate, before the acquisition reads, so that a stalled pipe
  // costs no request. A gate rather than a due tick the log answers by asking for a reading: every
  // reading stays the acquisition's own, and the log only hands on what it is given.
  rows_.SetGate([this] { return RowWanted(); });
  connect(&acquisition, &Acquisition::RowReading, this, &RowLog::TakeRow);
  connect(&rows_, &ScheduledPace::Finished, this, [this] { Finish(0); });
}

RowLog::~RowLog() = default;

int RowLog::Open() {
  const SecondsPrecision precision = settings_.interval < kMicrosecondsBelow ? SecondsPrecision::Microseconds
                                                                             : SecondsPrecision::Milliseconds;
  if (!StartNetworkOutputs(precision)) return 1;
  const LogFilePlan plan{settings_.path, settings_.sync, timing_.stallLimit, timing_.followPeriod};
  LogRowFormat format(settings_.channels, settings_.decimalStyle, precision, settings_.units, settings_.math);
  const auto say = [this](const std::string& line) { console_.Say(line); };
  const auto failed = [this](int status) { Fail(status); };
  if (settings_.trigger) {
    ChannelTable channels(settings_.channelUnits);
    channels.SetMathChannels(settings_.mathChannels);
    auto capture = ReadCapturePlan(*settings_.trigger, channels);
    if (auto* error = std::get_if<std::string>(&capture)) {
      console_.Say(*error);
      return 2;
    }
    captures_ =
        std::make_unique<CaptureFiles>(std::get<CapturePlan>(std::move(capture)), settings_.channelUnits,
                                       settings_.mathChannels, plan, std::move(format), say, failed);
    sinks_.Add(*captures_);
  } else if (!settings_.path.empty()) {
    file_ = std::make_unique<LogFile>(plan, std::move(format), say, failed);
    if (const int status = file_->Open(); status != 0) return status;
    sinks_.Add(*file_);
  }
  if (network_) sinks_.Add(*network_);
  return 0;
}

void RowLog::Start(Ended ended) {
  ended_ = std::move(ended);
  box_.Start();
  if (file_) file_->Start();
}

void RowLog::Reopen() {
  if (finished_) return;
  if (file_) file_->Reopen();
  if (captures_) captures_->Reopen();
}

// A tick that no sink would take is counted as missed, and the box is not asked. A file that has
// taken nothing for the stall limit ends the log, since its reader has most likely stopped for good.
bool RowLog::RowWanted() {
  if (sinks_.Ready()) return true;
  scheduler_.RowMissed();
  if ((file_ && file_->GaveUp()) || (captures_ && captures_->GaveUp())) Finish(1);
  return false;
}

// A failed reading makes no row; the box watch finds out why.
void RowLog::TakeRow(system_clock::time_point utc, microseconds since,
                     const BoxResult<TChannelValues>& values) {
  if (!values) {
    scheduler_.RowMissed();
    box_.Failed();
    return;
  }
  if (!sinks_.Take(utc, since, *values)) return;
  tally_.Add(*values);
  scheduler_.RowTaken();
  box_.Answered();
}

// A failure while the log ends already only changes its exit status.
void RowLog::Fail(int status) {
  if (finished_) {
    status_ = status;
  } else {
    Finish(status);
  }
}

void RowLog::Finish(int status) {
  if (finished_) return;
  finished_ = true;
  status_ = status;
  rows_.Stop();
  box_.Stop();
  sinks_.End();
  if (network_)
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);  // what the outputs said meanwhile
  console_.Say(LogSummary({.rows = scheduler_.Rows(),
                           .elapsed = scheduler_.Started() ? scheduler_.SinceStart() : nanoseconds(0),
                           .fileName = file_ ? file_->Name() : std::string(),
                           .missed = scheduler_.Missed(),
                           .absences = box_.Absences(),
                           .absentTotal = box_.AbsentTotal(),
                           .captures = captures_ ? std::optional<int>(captures_->Captures()) : std::nullopt,
                           .captureFiles = captures_ ? captures_->Names() : std::vector<std::string>()}));
  for (const std::string& line : tally_.Lines()) console_.Say(line);
  if (network_)
    for (const std::string& line : network_->Summaries()) console_.Say(line);
  if (ended_) ended_(status_);
}

// The network outputs speak from their own threads; their lines are said on the log's.
bool RowLog::StartNetworkOutputs(SecondsPrecision precision) {
  if (!settings_.network.Any()) return true;
  const NetworkRowShape shape{settings_.channels, precision, settings_.units, settings_.math};
  network_ = std::make_unique<NetworkOutputs>(settings_.network, shape, [this](const std::string& line) {
    QMetaObject::invokeMethod(
        this, [this, line] { console_.SayNow(line); }, Qt::QueuedConnection);
  });
  // An output that cannot go on at all (a broker that refuses the very first row) ends the log, even
  // one that was ending already.
  network_->SetFailure([this](const std::string& why) {
    QMetaObject::invokeMethod(
        this,
        [this, why] {
          console_.Say(why);
          Fail(1);
        },
        Qt::QueuedConnection);
  });
  if (const std::string error = network_->Start(); !error.empty()) {
    network_.reset();
    // A stop that came while an output waited for its server ends the log with its summary, as one
    // during the rest of the start does, and is no failure.
    if (StopRequested()) return true;
    console_.Say(error);
    return false;
  }
  return true;
}
