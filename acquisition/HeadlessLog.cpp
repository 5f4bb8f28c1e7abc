#include "HeadlessLog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLockFile>
#include <cerrno>
#include <utility>

#include "Acquisition.h"
#include "CommandFirmware.h"
#include "NetworkOutputs.h"
#include "ScheduledPace.h"
#include "SignalPipe.h"
#include "SystemCalls.h"
#include "TimeSpan.h"

namespace {

using namespace std::chrono;

constexpr milliseconds kLongestWait = hours(1);
// Intervals below this get t/s in microseconds: at a few milliseconds a row's own millisecond says
// little, and two rows can fall into one.
constexpr milliseconds kMicrosecondsBelow{10};

std::string Seconds(nanoseconds span) {
  std::string text;
  CsvFormat().AppendThousandths(text, duration_cast<milliseconds>(span).count());
  return text + " s";
}

std::string Plural(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// A file that is or will be a regular one; pipes and devices are not locked (a lock file would go
// beside them, into /dev for instance).
bool LockableFile(const std::string& path) {
  if (path == "-" || path.empty()) return false;
  struct stat status {};
  return StatFile(path, &status) != 0 ? errno == ENOENT : S_ISREG(status.st_mode);
}

}  // namespace

HeadlessLog::HeadlessLog(LogSettings settings, BoxLink& link, std::FILE* err, Timing timing)
    : settings_(std::move(settings)),
      acquisition_(std::make_unique<Acquisition>(link)),
      rows_(acquisition_->ScheduleRows(settings_.interval, {settings_.duration, settings_.count})),
      scheduler_(rows_.Scheduler()),
      err_(err),
      timing_(timing),
      terminal_(::isatty(::fileno(err)) == 1),
      format_(settings_.channels, settings_.decimalStyle,
              settings_.interval < kMicrosecondsBelow ? SecondsPrecision::Microseconds
                                                      : SecondsPrecision::Milliseconds,
              settings_.units) {
  // The output is asked as the pace's gate, before the acquisition reads, so that a stalled pipe
  // costs no request. A gate rather than a due tick the log answers by asking for a reading: every
  // reading stays the acquisition's own, and the log only writes what it is given.
  rows_.SetGate([this] { return OutputTakesRow(); });
  connect(acquisition_.get(), &Acquisition::RowReading, this, &HeadlessLog::TakeRow);
  connect(&rows_, &ScheduledPace::Finished, this, [this] { Finish(0); });
  acquisition_->AskPresenceOnly();
  acquisition_->PresencePace().setInterval(static_cast<int>(timing_.presencePeriod.count()));
  connect(acquisition_.get(), &Acquisition::PresenceSeen, this, &HeadlessLog::FollowBox);
  settleTimer_.setSingleShot(true);
  connect(&settleTimer_, &QTimer::timeout, this, &HeadlessLog::Resume);
  syncTimer_.setInterval(std::min<milliseconds>(settings_.sync, kLongestWait));
  connect(&syncTimer_, &QTimer::timeout, this, &HeadlessLog::SyncTick);
  followTimer_.setInterval(timing_.followPeriod);
  connect(&followTimer_, &QTimer::timeout, this, &HeadlessLog::FollowTick);
  progressTimer_.setInterval(1000);
  connect(&progressTimer_, &QTimer::timeout, this, &HeadlessLog::ProgressTick);
}

HeadlessLog::~HeadlessLog() = default;

int HeadlessLog::Run() {
  if (!LoadFirmwareForCommand(acquisition_->Link(), settings_.firmwareNeeded, "--log",
                              [this](const std::string& line) { Say(line); }))
    return 1;
  if (!StartNetworkOutputs()) return 1;
  if (!Lock()) return 1;
  // Without a file the rows go to the network outputs only.
  const AppendFile::Result opened =
      settings_.path.empty() ? AppendFile::Result{}
                             : file_.Open(settings_.path, format_.Header(),
                                          [this](std::string_view line) { return format_.IsWholeRow(line); });
  if (!opened.notice.empty()) Say(opened.notice);
  if (opened.status != AppendFile::Status::Ok) {
    Say(opened.message);
    return opened.status == AppendFile::Status::HeaderDiffers ? 2 : 1;
  }

  // From here on a signal ends the log with its summary; one that came earlier waited for this.
  signals_ = std::make_unique<SignalPipe>();
  connect(signals_.get(), &SignalPipe::stopRequested, this, [this] { Finish(0); });
  connect(signals_.get(), &SignalPipe::reopenRequested, this, &HeadlessLog::Reopen);

  if (acquisition_->CheckPresenceOnly().present) {  // a box that is there gets the firmware
    settleTimer_.start(timing_.settle);
  } else {
    Say("waiting for the box");
  }
  acquisition_->PresencePace().setEnabled(true);
  if (settings_.sync > milliseconds(0)) syncTimer_.start();
  if (file_.IsRegularFile()) followTimer_.start();
  if (terminal_) progressTimer_.start();

  QEventLoop loop;
  loop_ = &loop;
  if (!finished_) loop.exec();
  loop_ = nullptr;
  return status_;
}

// Two loggers on one file would interleave their rows. The lock is a file beside the log that names
// its holder; one left behind by a process that no longer runs is taken over.
bool HeadlessLog::Lock() {
  if (!LockableFile(settings_.path)) return true;
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(settings_.path + ".lock"));
  lock_->setStaleLockTime(0);  // stale only when its holder is gone, however old
  if (lock_->tryLock(0)) return true;
  if (lock_->error() == QLockFile::LockFailedError) {
    qint64 pid = 0;
    QString host, application;
    std::string holder = "another process";
    if (lock_->getLockInfo(&pid, &host, &application)) {
      holder = (application.isEmpty() ? std::string("a process") : application.toStdString()) + " (pid " +
               std::to_string(pid) + (host.isEmpty() ? "" : " on " + host.toStdString()) + ")";
    }
    Say(settings_.path + " is being logged by " + holder + "; a second logger would mix its rows in (" +
        settings_.path + ".lock holds the lock)");
    lock_.reset();
    return false;
  }
  Say(settings_.path + ".lock cannot be made (no permission?); logging without keeping other loggers off");
  lock_.reset();
  return true;
}

void HeadlessLog::FollowBox(const BoxPresence& seen) {
  if (seen.wasPresent && !seen.present) BoxLeft();
  if (!seen.wasPresent && seen.present) BoxArrived();
  if (seen.wasPresent && seen.present && seen.newArrival) BoxCameBack();
  if (!seen.present && scheduler_.Started()) {
    scheduler_.PassOver(scheduler_.Now());
    if (scheduler_.Finished()) Finish(0);
  }
}

void HeadlessLog::BoxLeft() {
  rows_.Stop();
  settleTimer_.stop();
  silent_ = false;
  ++absences_;
  absentSince_ = scheduler_.Now();
  Say(Now() + " the box is gone; no rows until it is back");
}

void HeadlessLog::BoxArrived() {
  if (absences_ > 0) {
    absentTotal_ += scheduler_.Now() - absentSince_;
    Say(Now() + " the box is back, firmware sent again");
  } else {
    Say(Now() + " the box is there, firmware sent");
  }
  settleTimer_.start(timing_.settle);
}

// Unplugged and plugged in again between two looks at it: an absence of unknown length that counts
// like any other; the box came back without its firmware and got it.
void HeadlessLog::BoxCameBack() {
  rows_.Stop();
  silent_ = false;
  ++absences_;
  Say(Now() + " the box was unplugged and is back, firmware sent again");
  settleTimer_.start(timing_.settle);
}

void HeadlessLog::Resume() {
  if (!acquisition_->BoxPresent() || finished_) return;
  rows_.Start();
}

// A pipe whose reader does not keep up costs the tick, counted as missed; one that takes nothing for
// the stall limit ends the log, since its reader has most likely stopped for good.
bool HeadlessLog::OutputTakesRow() {
  if (file_.ReadyForRow()) {
    if (stalledSince_) Say(Now() + " " + file_.Name() + " takes rows again");
    stalledSince_.reset();
    return true;
  }
  scheduler_.RowMissed();
  const nanoseconds now = scheduler_.Now();
  if (!stalledSince_) {
    stalledSince_ = now;
    Say(Now() + " " + file_.Name() + " takes no rows (a stalled reader?); they count as missed");
  } else if (now - *stalledSince_ >= timing_.stallLimit) {
    Say(file_.Name() + " has taken no row for " + Seconds(now - *stalledSince_) + "; the log ends");
    Finish(1);
  }
  return false;
}

void HeadlessLog::TakeRow(system_clock::time_point utc, microseconds since,
                          const BoxResult<TChannelValues>& values) {
  if (values) {
    row_.clear();
    format_.AppendRow(row_, utc, since, *values);
    const AppendFile::Result written = file_.IsOpen() ? file_.Append(row_) : AppendFile::Result{};
    if (!written.notice.empty()) Say(Now() + " " + written.notice);
    if (!Check(written)) return;
    scheduler_.RowTaken();
    if (network_) network_->Offer(utc, since, *values);
    last_ = *values;
    dirty_ = true;
    if (settings_.sync == milliseconds(0)) {
      if (!Check(file_.Sync())) return;
      dirty_ = false;
    }
    if (silent_) Say(Now() + " the box answers again");
    silent_ = false;
    return;
  }
  // A failed reading makes no row. Either the box is gone (or went and came back, which only its
  // arrival shows), or it is there and silent.
  scheduler_.RowMissed();
  const BoxPresence seen = acquisition_->CheckPresenceOnly();
  if (!seen.present) {
    BoxLeft();
  } else if (seen.newArrival) {
    BoxCameBack();
  } else {
    if (!silent_) Say(Now() + " the box does not answer; its rows are counted as missed");
    silent_ = true;
  }
}

void HeadlessLog::SyncTick() {
  if (!dirty_) return;
  // Off this thread: the next rows are due while the disk is busy.
  if (Check(file_.SyncInBackground())) dirty_ = false;
}

void HeadlessLog::FollowTick() {
  const AppendFile::Result followed = file_.Follow();
  if (!followed.notice.empty()) Say(Now() + " " + followed.notice);
  Check(followed);
}

void HeadlessLog::ProgressTick() {
  std::string line;
  if (!scheduler_.Started() || !acquisition_->BoxPresent()) {
    line = "waiting for the box";
  } else {
    const auto elapsed = duration_cast<seconds>(scheduler_.SinceStart());
    line = Plural(scheduler_.Rows(), "row", "rows") + ", " + HoursMinutesSeconds(elapsed) + ", " +
           std::to_string(scheduler_.Missed()) + " missed | V";
    for (const int channel : settings_.channels) {
      line += ' ';
      format_.Format().AppendThousandths(line, last_[static_cast<std::size_t>(channel - 1)]);
    }
  }
  // Cut to the terminal's width: a line that wraps could no longer be overwritten.
  if (const unsigned columns = TerminalColumns(::fileno(err_)); columns > 1 && line.size() >= columns)
    line.resize(columns - 1u);
  std::fputs(("\r\033[K" + line).c_str(), err_);
  std::fflush(err_);
  progressShown_ = true;
}

void HeadlessLog::Reopen() {
  if (finished_ || !file_.OwnsFile()) return;  // standard output stays what it is
  Say(Now() + " reopening " + settings_.path);
  const AppendFile::Result reopened = file_.Reopen();
  if (!reopened.notice.empty()) Say(reopened.notice);
  if (Check(reopened)) dirty_ = false;
}

bool HeadlessLog::Check(const AppendFile::Result& result) {
  if (result.status == AppendFile::Status::Ok) return true;
  std::string message = result.message;
  if (scheduler_.Rows() > 0 && file_.IsRegularFile()) message += "; the rows written before stay in it";
  Say(message);
  Finish(result.status == AppendFile::Status::HeaderDiffers ? 2 : 1);
  return false;
}

void HeadlessLog::Finish(int status) {
  if (finished_) return;
  finished_ = true;
  status_ = status;
  rows_.Stop();
  acquisition_->PresencePace().setEnabled(false);
  for (QTimer* timer : {&settleTimer_, &syncTimer_, &followTimer_, &progressTimer_}) timer->stop();
  if (file_.IsOpen()) {
    // The summary names the file the rows are in: one deleted meanwhile is made anew first.
    const AppendFile::Result followed = file_.Follow();
    if (!followed.notice.empty()) Say(Now() + " " + followed.notice);
    const AppendFile::Result synced = followed.status == AppendFile::Status::Ok ? file_.Sync() : followed;
    if (synced.status != AppendFile::Status::Ok) {
      Say(synced.message);
      status_ = 1;
    }
    file_.Close();
  }
  if (!acquisition_->BoxPresent() && absences_ > 0) absentTotal_ += scheduler_.Now() - absentSince_;
  if (network_) {
    network_->Finish();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);  // what the outputs said meanwhile
  }
  Say(Summary());
  if (network_)
    for (const std::string& line : network_->Summaries()) Say(line);
  if (loop_) loop_->exit(status_);
}

std::string HeadlessLog::Summary() const {
  const nanoseconds elapsed = scheduler_.Started() ? scheduler_.SinceStart() : nanoseconds(0);
  std::string summary = Plural(scheduler_.Rows(), "row", "rows") + " in " + Seconds(elapsed) +
                        (settings_.path.empty() ? std::string() : " to " + file_.Name()) + ", " +
                        Plural(scheduler_.Missed(), "missed tick", "missed ticks") + ", " +
                        Plural(absences_, "absence", "absences");
  if (absences_ > 0) summary += " (" + Seconds(absentTotal_) + ")";
  return summary;
}

// A line that standard error does not take within a moment (a stalled pipe behind it) is dropped
// rather than waited for.
void HeadlessLog::Say(const std::string& line) {
  if (const int fd = ::fileno(err_); fd >= 0) {
    if (WaitWritable(fd, 100) == 0) return;
  }
  if (progressShown_) std::fputs("\r\033[K", err_);
  std::fputs(("morlu812: " + line + '\n').c_str(), err_);
  std::fflush(err_);
}

std::string HeadlessLog::Now() const {
  std::string text;
  AppendUtcTime(text, system_clock::now());
  return text;
}

// The network outputs speak from their own threads; their lines are said on the log's.
bool HeadlessLog::StartNetworkOutputs() {
  if (!settings_.network.Any()) return true;
  const NetworkRowShape shape{settings_.channels,
                              settings_.interval < kMicrosecondsBelow ? SecondsPrecision::Microseconds
                                                                      : SecondsPrecision::Milliseconds,
                              settings_.units};
  network_ = std::make_unique<NetworkOutputs>(settings_.network, shape, [this](const std::string& line) {
    QMetaObject::invokeMethod(
        this, [this, line] { Say(Now() + " " + line); }, Qt::QueuedConnection);
  });
  // An output that cannot go on at all (a broker that refuses the very first row) ends the log, even
  // one that was ending already.
  network_->SetFailure([this](const std::string& why) {
    QMetaObject::invokeMethod(
        this,
        [this, why] {
          Say(why);
          if (finished_) {
            status_ = 1;
          } else {
            Finish(1);
          }
        },
        Qt::QueuedConnection);
  });
  if (const std::string error = network_->Start(); !error.empty()) {
    network_.reset();
    // A stop that came while an output waited for its server ends the log with its summary, as one
    // during the rest of the start does, and is no failure.
    if (StopRequested()) return true;
    Say(error);
    return false;
  }
  return true;
}

int RunHeadlessLog(const LogSettings& settings, BoxLink& link) {
  HeadlessLog log(settings, link);
  return log.Run();
}
