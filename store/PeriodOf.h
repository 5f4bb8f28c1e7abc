#pragma once
// The period of a channel's signal over a run of rows, where the signal repeats in it. Found from
// its rising crossings of the middle between the run's least and greatest value, with hysteresis: a
// crossing counts once the signal has been at or below the middle less a fifth of the peak-to-peak
// and then reaches the middle plus a fifth, and it is timed where the samples pass the middle
// (between the two samples, linearly), so that an offset, a slope or a little noise changes nothing.
// Only full periods count, from one rising crossing to the next, none across a gap; and there is no
// value rather than a wrong one unless there are two of them at least, none more than a tenth from
// their mean (noise crosses too, but not at a steady pace), none shorter than eight samples.
//
// A long run is not walked sample by sample: the search for the next sample beyond a level skips
// whole stretches by the pyramid's least and greatest value, and of more than 16 periods only the
// first and the last 16 are timed. The periods between them are counted from the time between the
// first and last crossing, which must come within a tenth of a period of a whole number of the
// periods found at both ends (and those must agree): a day's log in microseconds, and a signal
// whose pace changed between its ends has no value.

#include <cstddef>
#include <optional>

class SampleStore;

struct Period {
  double seconds = 0;
  double Frequency() const { return 1.0 / seconds; }
  std::size_t periods = 0;  // the full periods it is the mean of
};

std::optional<Period> PeriodOf(const SampleStore& store, std::size_t column, std::size_t first,
                               std::size_t last);
