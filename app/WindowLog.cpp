#include "WindowLog.h"

#include <QCoreApplication>

#include "SignalPipe.h"

WindowLog::WindowLog(LogSettings settings, Acquisition& acquisition, std::FILE* err, LogTiming timing)
    : console_(err), log_(std::make_unique<RowLog>(std::move(settings), acquisition, console_, timing)) {}

WindowLog::~WindowLog() = default;

int WindowLog::Start() {
  if (const int status = log_->Open(); status != 0) return status;
  // A signal that came while the program started waited for this.
  signals_ = std::make_unique<SignalPipe>();
  connect(signals_.get(), &SignalPipe::stopRequested, this, [this] {
    log_->Finish(0);
    QCoreApplication::exit(log_->Status());
  });
  connect(signals_.get(), &SignalPipe::reopenRequested, this, [this] { log_->Reopen(); });
  log_->Start();
  return 0;
}

int WindowLog::Finish() {
  log_->Finish(0);
  return log_->Status();
}
