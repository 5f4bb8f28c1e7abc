#pragma once
// What a measurements table shows of a run of a channel's rows: the least and greatest value (from
// the pyramid), mean, RMS and standard deviation (from the column's sums), the number of samples and
// the gaps among them, the box away, whose missing rows count for nothing. Of any run of a day's log
// in a few microseconds.
//
// The standard deviation is the samples' own (divided by their number, not one less): RMS² = mean²
// + σ². Over a column of thousandths it is worked out from the exact integer sums, n·Σx² − (Σx)² in
// 128 bits, and only then converted to volts; over a column of floats from sums of about 32 digits.

#include <cstddef>

class SampleStore;

struct RangeStatistics {
  std::size_t samples = 0;
  std::size_t gaps = 0;  // stretches of missing rows between the run's first and last row
  double minimum = 0;
  double maximum = 0;
  double mean = 0;
  double rms = 0;
  double deviation = 0;
  double PeakToPeak() const { return maximum - minimum; }
};

// The same samples converted into a unit, factor · volts + offset: the mean, least and greatest
// converted (the least and greatest swapped for a negative factor), σ scaled by the factor's size,
// and RMS from both, √(mean² + σ²), since the offset moves it by no constant.
RangeStatistics Converted(const RangeStatistics& volts, double factor, double offset);

// Of the rows [first, last) of the store's column (last beyond the rows: up to the last row).
RangeStatistics StatisticsOf(const SampleStore& store, std::size_t column, std::size_t first,
                             std::size_t last);
