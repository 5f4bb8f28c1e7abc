#include "TriggeredCapture.h"

#include <utility>

TriggeredCapture::TriggeredCapture(CapturePlan plan, ValueOf value, CaptureSink& sink)
    : plan_(std::move(plan)), value_(std::move(value)), sink_(sink), start_(plan_.start) {}

bool TriggeredCapture::Take(const CaptureRow& row) {
  switch (state_) {
    case State::Armed: return Armed(row);
    case State::Capturing: return Capturing(row);
    case State::Idle: return true;
  }
  return true;
}

bool TriggeredCapture::Armed(const CaptureRow& row) {
  if (!start_.Take(value_(plan_.start.channel, row.values))) {
    before_.push_back(row);
    // Rows exactly the pre-trigger time before this one stay: 1 s before at 100 ms is 10 rows.
    while (!before_.empty() && before_.front().sinceStart < row.sinceStart - plan_.pre) before_.pop_front();
    return true;
  }
  while (!before_.empty() && before_.front().sinceStart < row.sinceStart - plan_.pre) before_.pop_front();
  state_ = State::Capturing;
  triggeredAt_ = row.sinceStart;
  if (plan_.stop) stop_.emplace(*plan_.stop);
  // Taken out first: a sink that cannot go on may stop the capture from within its calls.
  const std::deque<CaptureRow> before = std::exchange(before_, {});
  const bool went = [&] {
    if (!sink_.Begin(++captures_, row, static_cast<int>(before.size()))) return false;
    for (const CaptureRow& earlier : before)
      if (!sink_.Take(earlier)) return false;
    return sink_.Take(row);
  }();
  if (!went) {
    state_ = State::Idle;
    return false;
  }
  return true;
}

bool TriggeredCapture::Capturing(const CaptureRow& row) {
  if (plan_.post && row.sinceStart - triggeredAt_ >= *plan_.post) {
    EndCapture(CaptureEnd::Time);
    // The row past the capture is the first the trigger sees again.
    return state_ == State::Armed ? Armed(row) : true;
  }
  if (!sink_.Take(row)) {
    state_ = State::Idle;
    return false;
  }
  if (stop_ && stop_->Take(value_(stop_->Condition().channel, row.values))) EndCapture(CaptureEnd::Condition);
  return true;
}

void TriggeredCapture::EndCapture(CaptureEnd why) {
  sink_.End(why);
  stop_.reset();
  state_ = plan_.rearm && why != CaptureEnd::ByHand ? State::Armed : State::Idle;
}

void TriggeredCapture::Stop() {
  if (state_ == State::Capturing) EndCapture(CaptureEnd::ByHand);
  state_ = State::Idle;
  before_.clear();
}

void TriggeredCapture::Arm() {
  if (state_ == State::Capturing) EndCapture(CaptureEnd::ByHand);
  before_.clear();
  start_.Arm();
  state_ = State::Armed;
}
