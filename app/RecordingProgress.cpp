#include "RecordingProgress.h"

#include <algorithm>

QString ClockText(std::int64_t milliseconds) {
  const std::int64_t seconds = std::max<std::int64_t>(0, milliseconds) / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600)
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString TimeProgressText(std::int64_t elapsed, std::int64_t duration, int stored, int sampleCount) {
  return QStringLiteral("Zeit %1 von %2 · %3 von %4")
      .arg(ClockText(std::min(elapsed, duration)), ClockText(duration))
      .arg(stored)
      .arg(sampleCount);
}

QString XyProgressText(std::int64_t elapsed, int stored, int pointLimit) {
  return QStringLiteral("XY %1 · %2 von %3").arg(ClockText(elapsed)).arg(stored).arg(pointLimit);
}
