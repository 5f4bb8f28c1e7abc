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
#include "ReadCsvFile.h"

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

inline void CheckFileRead(const FileRead& read, Values values) {
  if (!read.file) {
    Require(!read.error.isEmpty() || read.cancelled, "a file refused says why");
    return;
  }
  Require(read.error.isEmpty(), "a file read has no message");
  const OpenedFile& samples = *read.file;
  const std::size_t rows = samples.Rows();
  Require(rows > 0 && samples.Columns() > 0, "a file read has rows");
  Require(samples.channels.size() == samples.Columns(), "a name and a unit for every column");
  for (std::size_t c = 0; c < samples.Columns(); ++c) {
    const SampleColumn& column = samples.Values(c);
    Require(column.Size() == rows, "every channel as long as the rows");
    bool ordered = true;  // no NaN, whose least and greatest depend on the order of looking
    for (std::size_t row = 0; row < rows; ++row) {
      Require(values == Values::AnyFloat || std::isfinite(column.At(row)), "finite values");
      ordered = ordered && !std::isnan(column.At(row));
    }
    if (!ordered) continue;
    // The whole run, and one that starts and ends inside the pyramid's blocks.
    const std::size_t first = rows / 3, last = rows - rows / 5;
    Require(samples.MinMax(c, 0, rows) == MinMaxByHand(column, 0, rows),
            "the pyramid's least and greatest of all rows");
    if (first < last)
      Require(samples.MinMax(c, first, last) == MinMaxByHand(column, first, last),
              "the pyramid's least and greatest of a run");
  }
  const TimeColumn& times = samples.Times();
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
  Require(std::is_sorted(samples.GapsBefore().begin(), samples.GapsBefore().end()), "gaps in order");
  Require(samples.GapsBefore().empty() || samples.GapsBefore().back() < rows, "gaps within the rows");
}

// Whether two reads gave the same: the same message, or the same samples row for row.
inline bool SameRead(const FileRead& a, const FileRead& b) {
  if (a.error != b.error || a.file.has_value() != b.file.has_value()) return false;
  if (!a.file) return true;
  const OpenedFile &x = *a.file, &y = *b.file;
  if (x.kind != y.kind || x.channels.size() != y.channels.size() || x.Rows() != y.Rows() ||
      x.firstUtc != y.firstUtc || x.GapsBefore() != y.GapsBefore() || x.tornLine != y.tornLine ||
      x.Times().Size() != y.Times().Size() || x.Times().TicksPerSecond() != y.Times().TicksPerSecond())
    return false;
  for (std::size_t c = 0; c < x.channels.size(); ++c) {
    const FileChannel &p = x.channels[c], &q = y.channels[c];
    if (p.name != q.name || p.unit != q.unit) return false;
    for (std::size_t row = 0; row < x.Rows(); ++row) {
      const double u = x.Values(c).At(row), v = y.Values(c).At(row);
      if (u != v && !(std::isnan(u) && std::isnan(v))) return false;
    }
  }
  for (std::size_t row = 0; row < x.Times().Size(); ++row)
    if (x.Times().At(row) != y.Times().At(row)) return false;
  return true;
}
