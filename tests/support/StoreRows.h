#pragma once
// The rows of a recording's store as the tests write and compare them: a time recording's sample
// (its readings in counts and its milliseconds since the first) and an XY recording's point.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Readings.h"
#include "SampleStore.h"

struct TimeRow {
  TChannelValues Values{};
  std::uint32_t Elapsed = 0;
  bool operator==(const TimeRow&) const = default;
};

inline TimeRow TimeRowAt(const SampleStore& samples, std::size_t row) {
  TimeRow at;
  samples.RowThousandths(row, at.Values);
  at.Elapsed = static_cast<std::uint32_t>(samples.Times().At(row));
  return at;
}

inline std::vector<TimeRow> TimeRows(const SampleStore& samples) {
  std::vector<TimeRow> rows;
  for (std::size_t row = 0; row < samples.Rows(); ++row) rows.push_back(TimeRowAt(samples, row));
  return rows;
}

// Samples as a time recording keeps them.
inline SampleStore TimeStore(const std::vector<TimeRow>& rows) {
  SampleStore samples(ChannelCount);
  for (const TimeRow& row : rows) samples.AppendRow(row.Elapsed, row.Values);
  return samples;
}

// Points as an XY recording keeps them.
inline SampleStore PointStore(const std::vector<TChannelValues>& points) {
  SampleStore samples(ChannelCount);
  for (const TChannelValues& point : points) samples.AppendRow(point);
  return samples;
}
