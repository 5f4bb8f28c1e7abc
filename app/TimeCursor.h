#pragma once
// What the time diagram's cursor reads: the sample of the time recording nearest to the pointer's
// column, its time and the values of the channels drawn, in the curves' colours.

#include "DiagramCursor.h"

class TDiagram;
class TimePage;
class TimeRecording;

class TimeCursorSource : public CursorSource {
 public:
  TimeCursorSource(const TimeRecording& recording, const TimePage& page, const TDiagram& diagram)
      : recording_(recording), page_(page), diagram_(diagram) {}

  int Count() const override;
  int NearestTo(QPoint pixel) const override;
  CursorReadout ReadoutAt(int index) const override;

 private:
  const TimeRecording& recording_;
  const TimePage& page_;
  const TDiagram& diagram_;
};
