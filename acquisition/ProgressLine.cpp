/*
 * Composes a status text at each timeout of a one-second timer from two sources: the counters of
 * the row scheduler, asked at that moment, and the values of the last row, which Take keeps. Rows
 * that come faster than the timer overwrite each other, so just the newest is shown.
 */
#include "ProgressLine.h"

#include "Acquisition.h"
#include "LogConsole.h"
#include "TimeSpan.h"

ProgressLine::ProgressLine(const Acquisition& acquisition, const TickScheduler& rows,
                           std::vector<int> channels, DecimalStyle style, LogConsole& console)
    : acquisition_(acquisition),
      rows_(rows),
      channels_(std::move(channels)),
      format_(style),
      console_(console) {
  timer_.setInterval(1000);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Show(); });
}

bool ProgressLine::Take(std::chrono::system_clock::time_point, std::chrono::microseconds,
                        const TChannelValues& values) {
  last_ = values;
  return true;
}

void ProgressLine::Show() {
  std::string line;
  if (!rows_.Started() || !acquisition_.BoxPresent()) {
    line = "waiting for the box";
  } else {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(rows_.SinceStart());
    line = CountText(rows_.Rows(), "row", "rows") + ", " + HoursMinutesSeconds(elapsed) + ", " +
           std::to_string(rows_.Missed()) + " missed | V";
    for (const int channel : channels_) {
      line += ' ';
      // Channel numbers start at 1 and last_ at 0: channel 3 reads last_[2].
      format_.AppendThousandths(line, last_[static_cast<std::size_t>(channel - 1)]);
    }
  }
  console_.ShowProgress(std::move(line));
}
