/*
 * Puts the parts of a log without a window together and runs them on a local event loop. Run keeps
 * a fixed order of firmware, file, signals, rows, presence checks and loop, and a failure in the
 * first two returns before any row is scheduled. A signal only calls Finish or Reopen; the loop is
 * left through the callback given to Start.
 */
#include "HeadlessLog.h"

#include <QEventLoop>
#include <utility>

#include "Acquisition.h"
#include "CommandFirmware.h"
#include "SignalPipe.h"

// Members are built in the order the header declares them: log_ uses settings_, acquisition_ and
// console_, and progress_ needs log_, so that order must stay.
HeadlessLog::HeadlessLog(LogSettings settings, BoxLink& link, std::FILE* err, Timing timing)
    : settings_(std::move(settings)),
      acquisition_(std::make_unique<Acquisition>(link)),
      console_(err),
      log_(std::make_unique<RowLog>(settings_, *acquisition_, console_, timing)),
      progress_(*acquisition_, log_->Scheduler(), settings_.channels, settings_.decimalStyle, console_) {
  acquisition_->AskPresenceOnly();
  acquisition_->PresencePace().setInterval(static_cast<int>(timing.presencePeriod.count()));
}

// Defined here because the header only declares Acquisition and SignalPipe, and unique_ptr needs
// the whole types to delete them.
HeadlessLog::~HeadlessLog() = default;

int HeadlessLog::Run() {
  if (!LoadFirmwareForCommand(acquisition_->Link(), settings_.firmwareNeeded, "--log",
                              [this](const std::string& line) { console_.Say(line); }))
    return 1;
  if (const int status = log_->Open(); status != 0) return status;
  log_->Add(progress_);

  QEventLoop loop;
  // From here on a signal ends the log with its summary; one that came earlier waited for this.
  signals_ = std::make_unique<SignalPipe>();
  connect(signals_.get(), &SignalPipe::stopRequested, this, [this] { log_->Finish(0); });
  connect(signals_.get(), &SignalPipe::reopenRequested, this, [this] { log_->Reopen(); });

  log_->Start([&loop](int status) { loop.exit(status); });
  acquisition_->PresencePace().setEnabled(true);
  if (console_.IsTerminal()) progress_.Start();
  // An exit before exec has no effect on a QEventLoop, so a log that already finished during Start
  // would otherwise wait here for good.
  if (!log_->Finished()) loop.exec();
  acquisition_->PresencePace().setEnabled(false);
  return log_->Status();
}

int RunHeadlessLog(const LogSettings& settings, BoxLink& link) {
  HeadlessLog log(settings, link);
  return log.Run();
}
