#include "HeadlessLog.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <QEventLoop>
#include <utility>

#include "AnswerWatch.h"
#include "EzUsbDriverSelection.h"
#include "SignalPipe.h"
#include "TimeSpan.h"

namespace {

using namespace std::chrono;

constexpr milliseconds kLongestWait = hours(1);

nanoseconds SteadyNow() {
  return steady_clock::now().time_since_epoch();
}

std::string Seconds(nanoseconds span) {
  std::string text;
  CsvFormat().AppendThousandths(text, duration_cast<milliseconds>(span).count());
  return text + " s";
}

std::string Plural(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

}  // namespace

HeadlessLog::HeadlessLog(LogSettings settings, std::shared_ptr<EzUsbDriver> driver, std::FILE* err,
                         Timing timing)
    : settings_(std::move(settings)),
      watch_(std::make_shared<AnswerWatch>(std::move(driver))),
      err_(err),
      timing_(timing),
      terminal_(::isatty(::fileno(err)) == 1),
      format_(settings_.channels, settings_.decimalStyle),
      scheduler_(settings_.interval, {settings_.duration, settings_.count}, SteadyNow) {
  SetEzUsbDriver(watch_);
  tickTimer_.setSingleShot(true);
  tickTimer_.setTimerType(Qt::PreciseTimer);
  connect(&tickTimer_, &QTimer::timeout, this, &HeadlessLog::Tick);
  presenceTimer_.setInterval(timing_.presencePeriod);
  connect(&presenceTimer_, &QTimer::timeout, this, &HeadlessLog::PresenceTick);
  settleTimer_.setSingleShot(true);
  connect(&settleTimer_, &QTimer::timeout, this, &HeadlessLog::Resume);
  syncTimer_.setInterval(std::min<milliseconds>(settings_.sync, kLongestWait));
  connect(&syncTimer_, &QTimer::timeout, this, &HeadlessLog::SyncTick);
  progressTimer_.setInterval(1000);
  connect(&progressTimer_, &QTimer::timeout, this, &HeadlessLog::ProgressTick);
}

HeadlessLog::~HeadlessLog() = default;

int HeadlessLog::Run() {
  LoadFirmwareFile();
  const AppendFile::Result opened = file_.Open(settings_.path, format_.Header());
  if (!opened.notice.empty()) Say(opened.notice);
  if (opened.status != AppendFile::Status::Ok) {
    Say(opened.message);
    return opened.status == AppendFile::Status::HeaderDiffers ? 2 : 1;
  }

  signals_ = std::make_unique<SignalPipe>();
  connect(signals_.get(), &SignalPipe::stopRequested, this, [this] { Finish(0); });
  connect(signals_.get(), &SignalPipe::reopenRequested, this, &HeadlessLog::Reopen);

  present_ = CheckDevice();  // a box that is there gets the firmware
  if (present_) {
    settleTimer_.start(timing_.settle);
  } else {
    Say("waiting for the box");
  }
  presenceTimer_.start();
  if (settings_.sync > milliseconds(0)) syncTimer_.start();
  if (terminal_) progressTimer_.start();

  QEventLoop loop;
  loop_ = &loop;
  if (!finished_) loop.exec();
  loop_ = nullptr;
  return status_;
}

void HeadlessLog::PresenceTick() {
  const bool wasPresent = present_;
  present_ = CheckDevice();  // a box that newly arrived gets the firmware again
  if (wasPresent && !present_) BoxLeft();
  if (!wasPresent && present_) BoxArrived();
  if (!present_ && scheduler_.Started()) {
    scheduler_.PassOver(scheduler_.Now());
    if (scheduler_.Finished()) Finish(0);
  }
}

void HeadlessLog::BoxLeft() {
  tickTimer_.stop();
  settleTimer_.stop();
  silent_ = false;
  ++absences_;
  absentSince_ = SteadyNow();
  Say(Now() + " the box is gone; no rows until it is back");
}

void HeadlessLog::BoxArrived() {
  if (absences_ > 0) {
    absentTotal_ += SteadyNow() - absentSince_;
    Say(Now() + " the box is back, firmware sent again");
  } else {
    Say(Now() + " the box is there, firmware sent");
  }
  settleTimer_.start(timing_.settle);
}

void HeadlessLog::Resume() {
  if (!present_ || finished_) return;
  if (scheduler_.Started()) {
    scheduler_.PassOver(scheduler_.Now());
  } else {
    scheduler_.Start();
  }
  Tick();
}

void HeadlessLog::Tick() {
  if (finished_) return;
  if (scheduler_.Due()) {
    const auto utc = system_clock::now();
    const auto since = duration_cast<milliseconds>(scheduler_.SinceStart());
    TChannelValues values{};
    ReadChannels(values);
    if (watch_->LastAnswered()) {
      row_.clear();
      format_.AppendRow(row_, utc, since, values);
      if (!Check(file_.Append(row_))) return;
      scheduler_.RowTaken();
      last_ = values;
      dirty_ = true;
      if (settings_.sync == milliseconds(0)) {
        if (!Check(file_.Sync())) return;
        dirty_ = false;
      }
      if (silent_) Say(Now() + " the box answers again");
      silent_ = false;
    } else {
      // A failed reading reads as zeros, which were never measured: no row. Either the box is gone,
      // or it is there and silent.
      scheduler_.RowMissed();
      present_ = CheckDevice();
      if (!present_) {
        BoxLeft();
        return;
      }
      if (!silent_) Say(Now() + " the box does not answer; its rows are counted as missed");
      silent_ = true;
    }
  }
  if (scheduler_.Finished()) {
    Finish(0);
    return;
  }
  ArmTick();
}

void HeadlessLog::ArmTick() {
  const nanoseconds wait = scheduler_.NextDeadline() - scheduler_.Now();
  // Rounded up: a timer that fires before the deadline would only have to wait again. Long waits go
  // in steps that a timer's int of milliseconds holds; an early wake-up finds nothing due and waits on.
  tickTimer_.start(std::clamp<milliseconds>(ceil<milliseconds>(wait), milliseconds(0), kLongestWait));
}

void HeadlessLog::SyncTick() {
  if (!dirty_) return;
  // Off this thread: the next rows are due while the disk is busy.
  if (Check(file_.SyncInBackground())) dirty_ = false;
}

void HeadlessLog::ProgressTick() {
  std::string line;
  if (!scheduler_.Started() || !present_) {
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
  winsize size{};
  if (::ioctl(::fileno(err_), TIOCGWINSZ, &size) == 0 && size.ws_col > 1 && line.size() >= size.ws_col)
    line.resize(size.ws_col - 1u);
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
  if (scheduler_.Rows() > 0) message += "; the rows written before stay in it";
  Say(message);
  Finish(result.status == AppendFile::Status::HeaderDiffers ? 2 : 1);
  return false;
}

void HeadlessLog::Finish(int status) {
  if (finished_) return;
  finished_ = true;
  status_ = status;
  for (QTimer* timer : {&tickTimer_, &presenceTimer_, &settleTimer_, &syncTimer_, &progressTimer_})
    timer->stop();
  if (file_.IsOpen()) {
    const AppendFile::Result synced = file_.Sync();
    if (synced.status != AppendFile::Status::Ok) {
      Say(synced.message);
      status_ = 1;
    }
    file_.Close();
  }
  if (!present_ && absences_ > 0) absentTotal_ += SteadyNow() - absentSince_;
  Say(Summary());
  if (loop_) loop_->exit(status_);
}

std::string HeadlessLog::Summary() const {
  const nanoseconds elapsed = scheduler_.Started() ? scheduler_.SinceStart() : nanoseconds(0);
  std::string summary = Plural(scheduler_.Rows(), "row", "rows") + " in " + Seconds(elapsed) + " to " +
                        settings_.path + ", " + Plural(scheduler_.Missed(), "missed tick", "missed ticks") +
                        ", " + Plural(absences_, "absence", "absences");
  if (absences_ > 0) summary += " (" + Seconds(absentTotal_) + ")";
  return summary;
}

void HeadlessLog::Say(const std::string& line) {
  if (progressShown_) std::fputs("\r\033[K", err_);
  std::fputs(("morlu812: " + line + '\n').c_str(), err_);
  std::fflush(err_);
}

std::string HeadlessLog::Now() const {
  std::string text;
  AppendUtcTime(text, system_clock::now());
  return text;
}

int RunHeadlessLog(const LogSettings& settings, std::shared_ptr<EzUsbDriver> driver) {
  HeadlessLog log(settings, std::move(driver));
  return log.Run();
}
