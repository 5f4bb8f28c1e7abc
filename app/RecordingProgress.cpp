/*
 * Words the progress of a running recording from plain numbers, taking times in milliseconds and
 * showing them in whole seconds.
 */
#include "RecordingProgress.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>

#include "TimeSpan.h"

// Fractions are cut, not rounded: 1999 ms shows as one second.
QString ClockText(std::int64_t milliseconds) {
  return QString::fromStdString(HoursMinutesSeconds(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::milliseconds(milliseconds))));
}

QString TimeProgressText(std::int64_t elapsed, std::int64_t duration, int stored, int sampleCount,
                         std::int64_t interval) {
  QString text = QCoreApplication::translate("RecordingProgress", "Zeit %1 von %2 · %3 von %4")
                     .arg(ClockText(std::min(elapsed, duration)), ClockText(duration))
                     .arg(stored)
                     .arg(sampleCount);
  if (stored == 0) {
    // Rounded up, as ClockText cuts: interval 5000 and elapsed 3200 leave 1800, shown as 2 s. Zero
    // thus appears only once the interval is over, and a late sample never makes the wait
    // negative.
    const std::int64_t wait = std::max<std::int64_t>(0, interval - elapsed);
    text += QCoreApplication::translate("RecordingProgress", " · erster Messwert in %1")
                .arg(ClockText((wait + 999) / 1000 * 1000));
  }
  return text;
}

QString XyProgressText(std::int64_t elapsed, int stored, int pointLimit) {
  return QCoreApplication::translate("RecordingProgress", "XY %1 · %2 von %3")
      .arg(ClockText(elapsed))
      .arg(stored)
      .arg(pointLimit);
}
