#include "../SignalPipe.h"

#include <windows.h>

#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <csignal>
#include <mutex>

// Windows has no SIGTERM or SIGHUP for a console program: what stops it are the console's control
// events (Ctrl+C, closing the console window, logging off, shutting down), and Ctrl+Break asks for
// the log file to be reopened, as SIGHUP does on POSIX. The handler runs on a thread of its own that
// the system starts, so it hands each event to the event loop through a queued call.

struct SignalPipe::Hooks {};

namespace {

std::mutex instanceLock;
QPointer<SignalPipe> instance;       // the one taking the events, under instanceLock
std::atomic<bool> stopTaken{false};  // a stop came: held back or taken
std::atomic<bool> reopenHeld{false};
HANDLE finished = nullptr;  // set when the instance goes, so that a console close waits for the summary

BOOL WINAPI OnControl(DWORD event) {
  const bool reopen = event == CTRL_BREAK_EVENT;
  if (!reopen) stopTaken = true;
  {
    const std::lock_guard lock(instanceLock);
    if (!instance) {
      if (reopen) reopenHeld = true;
      return TRUE;  // held back until a SignalPipe takes it
    }
    SignalPipe* pipe = instance.data();
    if (reopen) {
      QMetaObject::invokeMethod(pipe, &SignalPipe::reopenRequested, Qt::QueuedConnection);
    } else {
      QMetaObject::invokeMethod(
          pipe, [pipe] { emit pipe->stopRequested(SIGTERM); }, Qt::QueuedConnection);
    }
  }
  // The process ends when the handler returns from these: give the log the time to finish.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    ::WaitForSingleObject(finished, 4000);
  return TRUE;
}

}  // namespace

void HoldStopSignals() {
  if (!finished) finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

void ReleaseStopSignals() {
  ::SetConsoleCtrlHandler(OnControl, FALSE);
}

bool StopRequested() {
  return stopTaken;
}

SignalPipe::SignalPipe(QObject* parent) : QObject(parent), hooks_(std::make_unique<Hooks>()) {
  HoldStopSignals();
  ::ResetEvent(finished);
  const std::lock_guard lock(instanceLock);
  instance = this;
  // What came before is delivered now, as a released POSIX signal is.
  if (stopTaken)
    QMetaObject::invokeMethod(
        this, [this] { emit stopRequested(SIGTERM); }, Qt::QueuedConnection);
  if (reopenHeld.exchange(false))
    QMetaObject::invokeMethod(this, &SignalPipe::reopenRequested, Qt::QueuedConnection);
}

SignalPipe::~SignalPipe() {
  {
    const std::lock_guard lock(instanceLock);
    instance = nullptr;
  }
  ::SetConsoleCtrlHandler(OnControl, FALSE);
  stopTaken = false;  // this instance's to answer; a later start waits for a stop of its own
  ::SetEvent(finished);
}

void SignalPipe::Drain() {}
