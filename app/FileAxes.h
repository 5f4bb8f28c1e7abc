#pragma once
// The file page's axes. Its X axis: the file's seconds since its first row, or its rows for a file
// without times (SampleStore::XOf). Its Y scales: the channels of each unit on a range of their own, so
// that 1.5 to 2.45 V and 20 to 250 °C both fill the plot's height instead of the volts lying flat on a 0 to
// 250 axis. The first unit's range is the diagram's own Y axis (on the left), the second's stands on an axis
// at the right; further units are drawn on ranges of their own and read with the cursor. The ranges
// share the grid: each has as many steps as the first, of a round size of its own, so that every grid
// line reads on both axes.

#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

#include "AxisRange.h"
#include "OpenedFile.h"

// The X axis's length: the last row's value (at least a second, or a row).
double FileAxisLength(const SampleStore& samples);
// The narrowest span the file is zoomed to: a few rows at the file's interval, so that the cursor
// still steps from sample to sample on a day-long log.
double FileNarrowestSpan(const SampleStore& samples);
inline constexpr int kNarrowestRows = 10;

// A unit of the shown channels and its range.
struct UnitScale {
  QString Unit;
  AxisRange Range;
  bool Fitted = false;  // a unit just shown has a range of none of its values yet
};

class FileAxes {
 public:
  // The channels that are drawn; all of a new file's.
  void SetShown(const OpenedFile& samples, std::vector<bool> shown);
  const std::vector<bool>& Shown() const { return shown_; }

  // Each unit's range fitted to its shown channels' values over the rows [first, end); volts as the
  // recording pages show them, from 0 to at least 4 V, unless `closely`. With `onlyNew`, just the
  // units not fitted yet (the others keep their ranges).
  void Fit(const OpenedFile& samples, std::size_t first, std::size_t end, bool closely, bool onlyNew = false);
  // Every range scaled by factor (below 1 zooms in) about the value at `share` of its height
  // (0 at the bottom, 1 at the top), then put on round steps again.
  void Zoom(double factor, double share);
  // Every range moved by whole steps, up for a positive count.
  void Pan(int steps);

  // The units in the order of their first shown channel; the first is the diagram's axis.
  const std::vector<UnitScale>& Units() const { return units_; }
  // Where a channel's values go on the first unit's axis: drawn at value * scale + offset.
  struct Mapping {
    double Scale = 1;
    double Offset = 0;
  };
  Mapping MappingOf(const OpenedFile& samples, std::size_t channel) const;

 private:
  // The units of the shown channels, each with its range where it had one, else [0, 1].
  void FindUnits(const OpenedFile& samples);
  // The first range on round steps (or kept as it is), the others in as many steps.
  void Align(std::vector<std::pair<double, double>> wanted, bool keepFirst = false);

  std::vector<bool> shown_;
  std::vector<UnitScale> units_;
};
