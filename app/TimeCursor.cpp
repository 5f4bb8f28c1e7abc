/*
 * Serves a diagram cursor in two steps. NearestTo turns a pixel column into a record index by
 * binary search over the time stamps, or -1 when there is nothing to point at. ReadoutAt turns
 * such an index into the mark, texts and dots, so it must not be given the -1.
 */
#include "TimeCursor.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

#include "ChannelTable.h"
#include "Diagram.h"
#include "TimePage.h"
#include "TimeRecording.h"

int TimeCursorSource::Count() const {
  return recording_.Count();
}

int TimeCursorSource::NearestTo(QPoint pixel) const {
  const auto records = recording_.Records();
  if (records.empty()) return -1;
  const TDiagramScale& s = diagram_.Scale();
  if (s.PlotWidth <= 0) return -1;
  const double t = XValueAt(s, pixel.x());
  // Left of zero the pointer counts as 0 ms; stamps are in milliseconds, the axis in seconds.
  const double ms = std::max(0.0, t * 1000);
  // The stamps grow with the index.
  const auto after = std::lower_bound(records.begin(), records.end(), ms,
                                      [](const TTimeRecord& r, double value) { return r.Elapsed < value; });
  if (after == records.begin()) return 0;
  if (after == records.end()) return int(records.size()) - 1;
  const auto before = after - 1;
  // With stamps 40 and 60, a pointer at 52 ms is 12 and 8 away and takes the later; at 50 ms the
  // tie goes to the earlier.
  return int((ms - before->Elapsed <= after->Elapsed - ms ? before : after) - records.begin());
}

CursorReadout TimeCursorSource::ReadoutAt(int index) const {
  const TTimeRecord& record = recording_.At(index);
  const QLocale locale;
  const double t = record.Elapsed / 1000.0;
  CursorReadout readout;
  readout.Line = true;
  int column = 0;
  try {
    column = diagram_.MapX(t);
  } catch (const DiagramMappingError&) {
    // The readout goes on without a mapped column, so the texts still come out.
    column = -1;
  }
  readout.Mark = QPoint(column, 0);
  readout.Texts.push_back(
      {QCoreApplication::translate("TimePage", "t = %1 s").arg(locale.toString(t, 'f', 3)),
       diagram_.ColorText()});
  for (const Channel& shown : page_.Channels().Channels()) {
    if (!shown.shown) continue;
    const double volts = shown.Volts(record.Values);
    const TColor colour = page_.CurveColour(shown);
    // A channel with a unit reads in it, the volts beside.
    const QString text = shown.HasUnit()
                             ? QCoreApplication::translate("TimePage", "%1 = %2 (%3 V)")
                                   .arg(shown.Name(), shown.Text(volts), locale.toString(volts, 'f', 3))
                             : QCoreApplication::translate("TimePage", "%1 = %2 V")
                                   .arg(shown.Name(), locale.toString(volts, 'f', 3));
    readout.Texts.push_back({text, page_.ChannelColoursShown() ? colour : diagram_.ColorText()});
    // The text is already stored, so a value that cannot be mapped loses its dot but keeps its
    // reading.
    try {
      readout.Dots.push_back({QPoint(column, diagram_.MapY(page_.Plotted(shown, volts))), colour});
    } catch (const DiagramMappingError&) {
    }
  }
  return readout;
}
