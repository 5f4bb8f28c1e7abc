#include "RecordingCurveRows.h"

#include <algorithm>
#include <cmath>

#include "Readings.h"
#include "TimeRecording.h"
#include "XyRecording.h"

namespace {

double Seconds(const TTimeRecord& record) {
  return record.Elapsed / 1000.0;
}

}  // namespace

std::size_t TimeCurveRows::Rows() const {
  return recording_.Records().size();
}

double TimeCurveRows::XOf(std::size_t row) const {
  return Seconds(recording_.At(static_cast<int>(row)));
}

std::size_t TimeCurveRows::FirstAtOrAfter(double x) const {
  const auto records = recording_.Records();
  return static_cast<std::size_t>(std::ranges::lower_bound(records, x, {}, Seconds) - records.begin());
}

std::size_t TimeCurveRows::Nearest(double x) const {
  const auto records = recording_.Records();
  if (records.empty()) return 0;
  const double ms = std::max(0.0, x * 1000);
  // The stamps grow with the index.
  const auto after = std::lower_bound(records.begin(), records.end(), ms,
                                      [](const TTimeRecord& r, double value) { return r.Elapsed < value; });
  if (after == records.begin()) return 0;
  if (after == records.end()) return records.size() - 1;
  const auto before = after - 1;
  return static_cast<std::size_t>((ms - before->Elapsed <= after->Elapsed - ms ? before : after) -
                                  records.begin());
}

double TimeCurveRows::Value(std::size_t channel, std::size_t row) const {
  return CountsToVolts(recording_.At(static_cast<int>(row)).Values[channel]);
}

std::size_t XyCurveRows::Rows() const {
  return static_cast<std::size_t>(recording_.Count());
}

std::size_t XyCurveRows::FirstAtOrAfter(double x) const {
  return static_cast<std::size_t>(std::clamp(std::ceil(x), 0.0, static_cast<double>(Rows())));
}

std::size_t XyCurveRows::Nearest(double x) const {
  if (Rows() == 0) return 0;
  return static_cast<std::size_t>(std::clamp(std::nearbyint(x), 0.0, static_cast<double>(Rows() - 1)));
}

double XyCurveRows::Value(std::size_t channel, std::size_t row) const {
  return CountsToVolts(recording_.At(static_cast<int>(row))[channel]);
}
