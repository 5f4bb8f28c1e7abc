/*
 * Translates between pixels, rows of the file and the texts and dots the cursor shows. NearestTo
 * turns a pointer position into a row index, and ReadoutAt turns such an index into a readout;
 * both work on the samples last set, which are not owned here.
 */
#include "KeptCursor.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <climits>
#include <cmath>

#include "ChannelColours.h"
#include "Diagram.h"
#include "KeptCurves.h"
#include "WallClockAxis.h"

// Indexes are ints, so rows past INT_MAX are out of the cursor's reach. Without samples the count
// is 0, which makes NearestTo return -1 before it touches them.
int KeptCursorSource::Count() const {
  return samples_ ? static_cast<int>(std::min<std::size_t>(samples_->Rows(), INT_MAX)) : 0;
}

int KeptCursorSource::NearestTo(QPoint pixel) const {
  if (Count() == 0) return -1;
  const TDiagramScale& s = diagram_.Scale();
  if (s.PlotWidth <= 0) return -1;
  const double x = XValueAt(s, pixel.x());
  if (samples_->times.Empty()) return std::clamp(static_cast<int>(std::lround(x)), 0, Count() - 1);
  // The axis starts at zero at the first row, so its time is added back: at 1000 ticks a second, x
  // = 2.5 looks for the first time plus 2500.
  const auto ticks = static_cast<std::int64_t>(std::llround(x * samples_->times.TicksPerSecond()));
  return static_cast<int>(std::min<std::size_t>(samples_->times.Nearest(samples_->times.At(0) + ticks),
                                                static_cast<std::size_t>(Count() - 1)));
}

// Needs samples and an index from 0 to Count() - 1; neither is checked.
CursorReadout KeptCursorSource::ReadoutAt(int index) const {
  const QLocale locale;
  const auto row = static_cast<std::size_t>(index);
  const double x = KeptAxisValue(*samples_, row);
  CursorReadout readout;
  readout.Line = true;
  // Stays -1 when the row's place cannot be mapped to the plot; the texts are still filled in.
  int column = -1;
  try {
    column = diagram_.MapX(x);
  } catch (const DiagramMappingError&) {
  }
  readout.Mark = QPoint(column, 0);
  const int decimals = samples_->times.TicksPerSecond() > 1000 ? 6 : 3;
  readout.Texts.push_back(
      {samples_->times.Empty()
           ? QCoreApplication::translate("FilePage", "Punkt %1").arg(index + 1)
           : QCoreApplication::translate("FilePage", "t = %1 s").arg(locale.toString(x, 'f', decimals)),
       diagram_.ColorText()});
  // The time of day as well where the file says when it began.
  if (samples_->firstUtc && !samples_->times.Empty())
    readout.Texts.push_back({WallClockText(*samples_->firstUtc, x, decimals), diagram_.ColorText()});
  for (std::size_t c = 0; c < samples_->channels.size(); ++c) {
    const KeptChannel& channel = samples_->channels[c];
    const double value = channel.values.At(row);
    // Thousandths as the files hold them; more places for a value kept as a float.
    const int decimals = channel.values.HoldsThousandths() ? 3 : 6;
    const TColor colour = ChannelColours[c % ChannelColours.size()];
    readout.Texts.push_back({QCoreApplication::translate("FilePage", "%1 = %2 %3")
                                 .arg(channel.name, locale.toString(value, 'f', decimals), channel.unit),
                             colour});
    // A value that cannot be mapped loses its dot but keeps its text.
    try {
      readout.Dots.push_back({QPoint(column, diagram_.MapY(value)), colour});
    } catch (const DiagramMappingError&) {
    }
  }
  return readout;
}
