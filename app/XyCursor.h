#pragma once
// What the XY diagram's cursor reads: the recorded point nearest to the pointer, its X and Y
// values and its number (the first point is 1, as the first line after the copied text's header).

#include <cstdint>
#include <optional>

#include "DiagramCursor.h"

class ChannelTable;
class TDiagram;
class XyRecording;

// A reading in volts as the redraw draws it: no count above 4094.
double XyRedrawVolts(std::int32_t counts);

class XyCursorSource : public CursorSource {
 public:
  XyCursorSource(const XyRecording& recording, const TDiagram& diagram, const ChannelTable& channels)
      : recording_(recording), diagram_(diagram), channels_(channels) {}

  int Count() const override;
  int NearestTo(QPoint pixel) const override;
  CursorReadout ReadoutAt(int index) const override;

 private:
  // Where the redraw puts a point; none when it has no pixel.
  std::optional<QPoint> PixelOf(int index) const;

  const XyRecording& recording_;
  const TDiagram& diagram_;
  const ChannelTable& channels_;
};
