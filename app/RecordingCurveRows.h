#pragma once
// The recordings' stores as the curve view and its cursor pull them (SampleRows.h), where a
// recording's rows are not its store's: a time recording's rows stand at their seconds since its
// first reading, taken or missed (the store's would count from its first row), and an XY
// recording's are its counted points (its store holds the one that ended it at its limit too).

#include "SampleRows.h"

class TimeRecording;
class XyRecording;

class TimeCurveRows : public SampleRows {
 public:
  explicit TimeCurveRows(const TimeRecording& recording) : recording_(recording) {}

  std::size_t Rows() const override;
  double XOf(std::size_t row) const override;
  std::size_t FirstAtOrAfter(double x) const override;
  std::size_t Nearest(double x) const override;
  double Value(std::size_t channel, std::size_t row) const override;
  // From the store's pyramid, not row by row.
  std::pair<double, double> MinMax(std::size_t channel, std::size_t first, std::size_t end) const override;
  // A missed reading stores nothing: the rows run on without gaps.
  bool GapBetween(std::size_t, std::size_t) const override { return false; }

 private:
  const TimeRecording& recording_;
};

// An XY recording's rows have no times: a point's place is its number. A row may be the point a
// full recording stored past its count.
class XyCurveRows : public SampleRows {
 public:
  explicit XyCurveRows(const XyRecording& recording) : recording_(recording) {}

  std::size_t Rows() const override;
  double XOf(std::size_t row) const override { return static_cast<double>(row); }
  std::size_t FirstAtOrAfter(double x) const override;
  std::size_t Nearest(double x) const override;
  double Value(std::size_t channel, std::size_t row) const override;
  std::pair<double, double> MinMax(std::size_t channel, std::size_t first, std::size_t end) const override;
  bool GapBetween(std::size_t, std::size_t) const override { return false; }

 private:
  const XyRecording& recording_;
};
