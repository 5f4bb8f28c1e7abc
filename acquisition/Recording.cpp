/*
 * Sets the running flag before Started or Ended reaches the listeners.
 */
#include "Recording.h"

void Recording::Stop() {
  if (!running_) return;
  running_ = false;
  emit Ended();
}

void Recording::Begin() {
  emit Cleared();
  running_ = true;
  emit Started();
}
