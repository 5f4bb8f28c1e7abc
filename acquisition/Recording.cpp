/*
 * Fixes the order in which a recording changes state and tells its listeners: running_ is already
 * switched when Started or Ended goes out.
 */
#include "Recording.h"

#include "Acquisition.h"

Recording::Recording(Acquisition& acquisition, ReadingPace& pace, QObject* parent)
    : QObject(parent), acquisition_(acquisition), pace_(pace) {}

void Recording::Stop() {
  if (!running_) return;
  running_ = false;
  Ending();
  emit Ended();
}

void Recording::Release() {
  pace_.setEnabled(false);
  disconnect(&acquisition_, nullptr, this, nullptr);
}

void Recording::Begin() {
  emit Cleared();
  running_ = true;
  emit Started();
}
