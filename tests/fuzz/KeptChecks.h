#pragma once
// What any file read again must give the file page: every channel as long as the rows, times in
// order that the lookups find again, and pyramids that agree with the samples. The values are
// finite where the file is one of the program's own; a sigrok session may hold an overload
// (infinite) or no number, which the page shows as no range and does not draw.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "FuzzSupport.h"
#include "KeptCsv.h"

// The least and greatest of [first, last) by looking at each sample.
inline std::pair<double, double> MinMaxByHand(const SampleColumn& column, std::size_t first,
                                              std::size_t last) {
  double least = column.At(first), greatest = least;
  for (std::size_t row = first + 1; row < last; ++row) {
    least = std::min(least, column.At(row));
    greatest = std::max(greatest, column.At(row));
  }
  return {least, greatest};
}

enum class Values { Finite, AnyFloat };

inline void CheckKeptRead(const KeptRead& read, Values values) {
  if (!read.samples) {
    Require(!read.error.isEmpty() || read.cancelled, "a file refused says why");
    return;
  }
  Require(read.error.isEmpty(), "a file read has no message");
  const KeptSamples& samples = *read.samples;
  const std::size_t rows = samples.Rows();
  Require(rows > 0 && !samples.channels.empty(), "a file read has rows");
  for (const KeptChannel& channel : samples.channels) {
    Require(channel.values.Size() == rows, "every channel as long as the rows");
    bool ordered = true;  // no NaN, whose least and greatest depend on the order of looking
    for (std::size_t row = 0; row < rows; ++row) {
      Require(values == Values::AnyFloat || std::isfinite(channel.values.At(row)), "finite values");
      ordered = ordered && !std::isnan(channel.values.At(row));
    }
    if (!ordered) continue;
    // The whole run, and one that starts and ends inside the pyramid's blocks.
    const std::size_t first = rows / 3, last = rows - rows / 5;
    Require(channel.pyramid.MinMax(channel.values, 0, rows) == MinMaxByHand(channel.values, 0, rows),
            "the pyramid's least and greatest of all rows");
    if (first < last)
      Require(
          channel.pyramid.MinMax(channel.values, first, last) == MinMaxByHand(channel.values, first, last),
          "the pyramid's least and greatest of a run");
  }
  const TimeColumn& times = samples.times;
  if (times.Empty()) return;  // an XY file: the rows are their own axis
  Require(times.Size() == rows, "a time for every row");
  // Every row of a short file; some 65536 of a long one (a session of millions of samples), whose
  // every row's time would take the check far longer than the reading.
  const std::size_t stride = std::max<std::size_t>(1, rows / 65536);
  std::int64_t previous = times.At(0);
  for (std::size_t row = stride; row < rows; row += stride) {
    const std::int64_t now = times.At(row);
    Require(now >= previous, "rows in time order");
    Require(stride > 1 || now - previous == times.StepAt(row), "a row's step is the difference of the times");
    previous = now;
  }
  Require(std::isfinite(times.SecondsAt(rows - 1)), "finite seconds");
  for (const std::size_t row : {std::size_t{0}, rows / 2, rows - 1}) {
    Require(times.At(times.Nearest(times.At(row))) == times.At(row), "the nearest row to a row's time");
    const std::size_t first = times.FirstAtOrAfter(times.At(row));
    Require(first <= row && times.At(first) == times.At(row), "the first row at a row's time");
  }
  Require(std::is_sorted(samples.gapsBefore.begin(), samples.gapsBefore.end()), "gaps in order");
  Require(samples.gapsBefore.empty() || samples.gapsBefore.back() < rows, "gaps within the rows");
}

// Whether two reads gave the same: the same message, or the same samples row for row.
inline bool SameRead(const KeptRead& a, const KeptRead& b) {
  if (a.error != b.error || a.samples.has_value() != b.samples.has_value()) return false;
  if (!a.samples) return true;
  const KeptSamples &x = *a.samples, &y = *b.samples;
  if (x.kind != y.kind || x.channels.size() != y.channels.size() || x.Rows() != y.Rows() ||
      x.firstUtc != y.firstUtc || x.gapsBefore != y.gapsBefore || x.tornLine != y.tornLine ||
      x.times.Size() != y.times.Size() || x.times.TicksPerSecond() != y.times.TicksPerSecond())
    return false;
  for (std::size_t c = 0; c < x.channels.size(); ++c) {
    const KeptChannel &p = x.channels[c], &q = y.channels[c];
    if (p.name != q.name || p.unit != q.unit) return false;
    for (std::size_t row = 0; row < x.Rows(); ++row) {
      const double u = p.values.At(row), v = q.values.At(row);
      if (u != v && !(std::isnan(u) && std::isnan(v))) return false;
    }
  }
  for (std::size_t row = 0; row < x.times.Size(); ++row)
    if (x.times.At(row) != y.times.At(row)) return false;
  return true;
}
