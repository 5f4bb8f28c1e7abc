#pragma once
// Where the acquisition's rows go: the log file, each network output, the progress line, the file a
// time recording is written along to. What owns the rows subscribes its sinks to them and hands each
// good reading on: a RowLog its acquisition's scheduled rows (headless, or in the window with
// --window), TimeRecordingRows a time recording's stored samples. A sink never reads the box itself.
//
// A plain interface rather than a Qt signal each sink connects to, for three reasons: the pace asks
// its sinks before it reads (a stalled pipe costs no request), which a signal cannot answer; the
// sinks are fed in a stated order, the file first, so that a row the file could not take goes to no
// other sink; and the network outputs, plain classes that send from threads of their own, take a row
// from the tick by a direct call that never waits.

#include <chrono>
#include <vector>

#include "Readings.h"

class RowSink {
 public:
  virtual ~RowSink() = default;

  // Whether the sink would take a row at once; asked before the box is read. A sink that cannot
  // take one without waiting says no rather than holding up the pace.
  virtual bool Ready() { return true; }
  // One row as the acquisition read it: utc taken just before the reading, sinceStart the time since
  // the rows' first tick. False when the sink cannot go on; it has said why.
  virtual bool Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
                    const TChannelValues& values) = 0;
  // No row follows: the last flush.
  virtual void End() {}
};

// Sinks fed as one, in the order they were added. A row one of them refuses goes to none after it.
class RowSinks : public RowSink {
 public:
  void Add(RowSink& sink) { sinks_.push_back(&sink); }

  bool Ready() override {
    for (RowSink* sink : sinks_)
      if (!sink->Ready()) return false;
    return true;
  }
  bool Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
            const TChannelValues& values) override {
    for (RowSink* sink : sinks_)
      if (!sink->Take(utc, sinceStart, values)) return false;
    return true;
  }
  void End() override {
    for (RowSink* sink : sinks_) sink->End();
  }

 private:
  std::vector<RowSink*> sinks_;
};
