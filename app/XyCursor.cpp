/*
 * Links recorded XY points with their pixels for the diagram's cursor. NearestTo and ReadoutAt
 * both go through PixelOf, so the search and the mark agree on where a point lies. Nothing is
 * cached: each call works from the recording, the channels and the diagram's scale as they are
 * then.
 */
#include "XyCursor.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <limits>

#include "ChannelTable.h"
#include "Diagram.h"
#include "XyRecording.h"

// The limit applies to the counts before conversion: 4095 gives the volts of 4094, while 100 stays
// 100.
double XyRedrawVolts(std::int32_t counts) {
  constexpr std::int32_t kRedrawLimit = 4094;
  return CountsToVolts(std::min(counts, kRedrawLimit));
}

int XyCursorSource::Count() const {
  return recording_.Count();
}

std::optional<QPoint> XyCursorSource::PixelOf(int index) const {
  const TXYRecord& record = recording_.At(index);
  const int cx = recording_.ChannelX(), cy = recording_.ChannelY();
  // Where the redraw draws it: each axis in its channel's unit.
  try {
    // The recording numbers channels from 0, the table from 1: channel 0 is Numbered(1).
    return QPoint(diagram_.MapX(channels_.Numbered(cx + 1).Value(XyRedrawVolts(record[cx]))),
                  diagram_.MapY(channels_.Numbered(cy + 1).Value(XyRedrawVolts(record[cy]))));
  } catch (const DiagramMappingError&) {
    return std::nullopt;
  }
}

int XyCursorSource::NearestTo(QPoint pixel) const {
  // Stays -1 when there are no points or none has a pixel.
  int nearest = -1;
  long long best = std::numeric_limits<long long>::max();
  for (int i = 0; i < recording_.Count(); ++i) {
    const auto at = PixelOf(i);
    if (!at) continue;
    const long long dx = at->x() - pixel.x(), dy = at->y() - pixel.y();
    // Squared distances suffice for comparing. The strict test keeps the earlier of two equally
    // near points: offsets (3, 4) and (0, 5) both give 25, and the lower index stays.
    if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = i;
  }
  return nearest;
}

CursorReadout XyCursorSource::ReadoutAt(int index) const {
  const TXYRecord& record = recording_.At(index);
  const QLocale locale;
  CursorReadout readout;
  readout.Line = false;
  // A point without a pixel puts its mark at negative coordinates, outside the diagram, and still
  // gets its texts.
  readout.Mark = PixelOf(index).value_or(QPoint(-100, -100));
  const TColor ink = diagram_.ColorText();
  readout.Texts.push_back({QCoreApplication::translate("XyPage", "Punkt %1").arg(index + 1), ink});
  // A channel with a unit reads in it, the volts beside.
  const auto text = [&](const char* axis, int input) {
    const Channel& channel = channels_.Numbered(input + 1);
    // Volts come from the stored count without the redraw's limit, so a point at 4095 reads
    // slightly above where its mark stands.
    const double volts = CountsToVolts(record[input]);
    const QString shown = locale.toString(volts, 'f', 3);
    return channel.HasUnit()
               ? QCoreApplication::translate("XyPage", "%1 = %2 (%3 V)")
                     .arg(QLatin1String(axis), channel.Text(volts), shown)
               : QCoreApplication::translate("XyPage", "%1 = %2 V").arg(QLatin1String(axis), shown);
  };
  readout.Texts.push_back({text("X", recording_.ChannelX()), ink});
  readout.Texts.push_back({text("Y", recording_.ChannelY()), ink});
  return readout;
}
