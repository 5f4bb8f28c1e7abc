#pragma once
// The line a log keeps up to date on a terminal, once a second: "120 rows, 0:00:12, 0 missed | V
// 1.234 …" with the last row's volts, or "waiting for the box". It takes the rows as a sink, for
// their values.

#include <QTimer>
#include <vector>

#include "CsvFormat.h"
#include "RowSink.h"

class Acquisition;
class LogConsole;
class TickScheduler;

class ProgressLine : public RowSink {
 public:
  ProgressLine(const Acquisition& acquisition, const TickScheduler& rows, std::vector<int> channels,
               DecimalStyle style, LogConsole& console);

  void Start() { timer_.start(); }
  bool Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
            const TChannelValues& values) override;
  void End() override { timer_.stop(); }

 private:
  void Show();

  const Acquisition& acquisition_;
  const TickScheduler& rows_;
  std::vector<int> channels_;
  CsvFormat format_;
  LogConsole& console_;
  TChannelValues last_{};
  QTimer timer_;
};
