#include "RecordingCurveRows.h"

#include <algorithm>
#include <cmath>

#include "Readings.h"
#include "TimeRecording.h"
#include "XyRecording.h"

std::size_t TimeCurveRows::Rows() const {
  return recording_.Samples().Rows();
}

double TimeCurveRows::XOf(std::size_t row) const {
  return static_cast<double>(recording_.Samples().Times().At(row)) / 1000.0;
}

std::size_t TimeCurveRows::FirstAtOrAfter(double x) const {
  // The first row whose seconds are x or later: its milliseconds are the whole ones at or above
  // x * 1000, up to the rounding of the division that gives its seconds, which is looked at last.
  const TimeColumn& times = recording_.Samples().Times();
  if (times.Empty() || !(x > XOf(0))) return 0;
  if (x > XOf(times.Size() - 1)) return times.Size();
  std::size_t row = times.FirstAtOrAfter(static_cast<std::int64_t>(std::floor(x * 1000)));
  while (row < times.Size() && XOf(row) < x) ++row;
  return row;
}

std::size_t TimeCurveRows::Nearest(double x) const {
  const TimeColumn& times = recording_.Samples().Times();
  if (times.Empty()) return 0;
  const double ms = std::max(0.0, x * 1000);
  if (ms > static_cast<double>(times.At(times.Size() - 1))) return times.Size() - 1;
  // The stamps grow with the index: the first at or after ms, or the one before it where that is
  // as near or nearer.
  const std::size_t after = times.FirstAtOrAfter(static_cast<std::int64_t>(std::ceil(ms)));
  if (after == 0) return 0;
  if (after == times.Size()) return after - 1;
  const auto before = static_cast<double>(times.At(after - 1)), next = static_cast<double>(times.At(after));
  return ms - before <= next - ms ? after - 1 : after;
}

double TimeCurveRows::Value(std::size_t channel, std::size_t row) const {
  return recording_.Samples().Values(channel).At(row);
}

std::pair<double, double> TimeCurveRows::MinMax(std::size_t channel, std::size_t first,
                                                std::size_t end) const {
  return recording_.Samples().MinMax(channel, first, end);
}

std::size_t XyCurveRows::Rows() const {
  return static_cast<std::size_t>(recording_.Count());
}

std::size_t XyCurveRows::FirstAtOrAfter(double x) const {
  return static_cast<std::size_t>(std::clamp(std::ceil(x), 0.0, static_cast<double>(Rows())));
}

std::size_t XyCurveRows::Nearest(double x) const {
  if (Rows() == 0) return 0;
  return static_cast<std::size_t>(std::clamp(std::round(x), 0.0, static_cast<double>(Rows() - 1)));
}

double XyCurveRows::Value(std::size_t channel, std::size_t row) const {
  return recording_.Samples().Values(channel).At(row);
}

std::pair<double, double> XyCurveRows::MinMax(std::size_t channel, std::size_t first, std::size_t end) const {
  return recording_.Samples().MinMax(channel, first, end);
}
