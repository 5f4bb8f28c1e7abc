/*
 * Hands flush requests to one worker thread through flags guarded by mutex_; requests made before
 * the worker clears the flag collapse into one flush.
 */
#include "SyncThread.h"

#include <utility>

SyncThread::SyncThread(std::function<int()> sync) : sync_(std::move(sync)), thread_([this] { Loop(); }) {}

SyncThread::~SyncThread() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SyncThread::Request() {
  {
    const std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

int SyncThread::TakeError() {
  const std::lock_guard lock(mutex_);
  return std::exchange(error_, 0);
}

void SyncThread::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    if (stopping_) return;
    requested_ = false;
    // Released during the flush, so that Request and TakeError do not wait for the disk.
    lock.unlock();
    const int error = sync_();
    lock.lock();
    if (error != 0) error_ = error;
  }
}
