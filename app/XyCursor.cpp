#include "XyCursor.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <limits>

#include "Diagram.h"
#include "XyRecording.h"

double XyRedrawVolts(std::int32_t counts) {
  constexpr std::int32_t kRedrawLimit = 4094;
  return CountsToVolts(std::min(counts, kRedrawLimit));
}

int XyCursorSource::Count() const {
  return recording_.Count();
}

std::optional<QPoint> XyCursorSource::PixelOf(int index) const {
  const TXYRecord& record = recording_.At(index);
  try {
    return QPoint(diagram_.MapX(XyRedrawVolts(record[recording_.ChannelX()])),
                  diagram_.MapY(XyRedrawVolts(record[recording_.ChannelY()])));
  } catch (const DiagramMappingError&) {
    return std::nullopt;
  }
}

int XyCursorSource::NearestTo(QPoint pixel) const {
  int nearest = -1;
  long long best = std::numeric_limits<long long>::max();
  for (int i = 0; i < recording_.Count(); ++i) {
    const auto at = PixelOf(i);
    if (!at) continue;
    const long long dx = at->x() - pixel.x(), dy = at->y() - pixel.y();
    if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = i;
  }
  return nearest;
}

CursorReadout XyCursorSource::ReadoutAt(int index) const {
  const TXYRecord& record = recording_.At(index);
  const QLocale locale;
  CursorReadout readout;
  readout.Line = false;
  readout.Mark = PixelOf(index).value_or(QPoint(-100, -100));
  const TColor ink = diagram_.ColorText();
  readout.Texts.push_back({QCoreApplication::translate("XyPage", "Punkt %1").arg(index + 1), ink});
  readout.Texts.push_back({QCoreApplication::translate("XyPage", "X = %1 V")
                               .arg(locale.toString(CountsToVolts(record[recording_.ChannelX()]), 'f', 3)),
                           ink});
  readout.Texts.push_back({QCoreApplication::translate("XyPage", "Y = %1 V")
                               .arg(locale.toString(CountsToVolts(record[recording_.ChannelY()]), 'f', 3)),
                           ink});
  return readout;
}
