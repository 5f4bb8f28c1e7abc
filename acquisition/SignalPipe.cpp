/*
 * Carries signals to the event loop through a non-blocking pipe: Forward writes the number, Drain
 * reads it and emits the Qt signal. A handler gets no instance, so the write end and the stop flag
 * are file-level state that the one SignalPipe sets up and resets. Signals held back earlier come
 * through at the end of its constructor.
 */
#include "SignalPipe.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

struct SignalPipe::Hooks {
  int fds[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
  struct sigaction previous[4]{};
};

namespace {

constexpr int kSignals[4] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
volatile std::sig_atomic_t writeFd = -1;
volatile std::sig_atomic_t stopTaken = 0;

void Forward(int signal) {
  // The write may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  if (signal == SIGINT || signal == SIGTERM) stopTaken = 1;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full pipe drops the byte; the ones already in it will be read.
  [[maybe_unused]] const ssize_t written = ::write(writeFd, &number, 1);
  errno = savedErrno;
}

void SetStopSignalsBlocked(bool blocked) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) sigaddset(&set, signal);
  pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

void HoldStopSignals() {
  SetStopSignalsBlocked(true);
}

void ReleaseStopSignals() {
  SetStopSignalsBlocked(false);
}

bool StopRequested() {
  sigset_t pending;
  // A signal already delivered is no longer pending, so the flag answers for it.
  if (stopTaken != 0) return true;
  return ::sigpending(&pending) == 0 &&
         (sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1);
}

SignalPipe::SignalPipe(QObject* parent) : QObject(parent), hooks_(std::make_unique<Hooks>()) {
  if (::pipe2(hooks_->fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  writeFd = hooks_->fds[1];
  hooks_->notifier = std::make_unique<QSocketNotifier>(hooks_->fds[0], QSocketNotifier::Read);
  connect(hooks_->notifier.get(), &QSocketNotifier::activated, this, &SignalPipe::Drain);
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 4; ++i) {
    action.sa_handler = kSignals[i] == SIGPIPE ? SIG_IGN : Forward;
    ::sigaction(kSignals[i], &action, &hooks_->previous[i]);
  }
  // Last, since a waiting signal is delivered here and needs the handler and the pipe.
  ReleaseStopSignals();
}

SignalPipe::~SignalPipe() {
  // The descriptors stay -1 when pipe2 failed; no handler was installed then.
  if (hooks_->fds[0] < 0) return;
  for (int i = 0; i < 4; ++i) ::sigaction(kSignals[i], &hooks_->previous[i], nullptr);
  writeFd = -1;
  stopTaken = 0;  // this instance's to answer; a later start waits for a stop of its own
  hooks_->notifier.reset();
  ::close(hooks_->fds[0]);
  ::close(hooks_->fds[1]);
}

void SignalPipe::Drain() {
  unsigned char number = 0;
  // One wake-up may stand for several bytes; on the empty pipe read gives -1 and ends the loop.
  while (::read(hooks_->fds[0], &number, 1) == 1) {
    if (number == SIGHUP) {
      emit reopenRequested();
    } else {
      emit stopRequested(number);
    }
  }
}
