/*
 * Works out the length of the X axis and keeps one Y range for each unit of the shown channels.
 * SetShown rebuilds the list of units and has to come before Fit, which reads the shown flags by
 * channel index. Fit and Zoom gather a wanted low and high per unit for Align, which rounds the
 * first and gives the others its number of steps; Pan shifts the ranges directly. MappingOf turns
 * a unit's values into the first unit's, so that one diagram axis can draw them all.
 */
#include "FileAxes.h"

#include <algorithm>
#include <cmath>

double FileAxisLength(const SampleStore& samples) {
  const std::size_t rows = samples.Rows();
  // Under two rows the length is 1; a longer file with times has at least a millisecond, one
  // without times at least 1, so the axis has a width to divide into steps.
  return rows < 2 ? 1.0 : std::max(samples.XOf(rows - 1), samples.Times().Empty() ? 1.0 : 1e-3);
}

double FileNarrowestSpan(const SampleStore& samples) {
  if (samples.Times().Empty()) return kNarrowestRows;
  // A typical step of 0 ticks counts as 1, which keeps the span above zero. A step of 10 at 1000
  // ticks a second gives 10 * 10 / 1000 = 0.1 s.
  const std::int64_t typical = std::max<std::int64_t>(samples.Times().TypicalStep(), 1);
  return kNarrowestRows * static_cast<double>(typical) /
         static_cast<double>(samples.Times().TicksPerSecond());
}

void FileAxes::SetShown(const OpenedFile& samples, std::vector<bool> shown) {
  // Channels without a flag are shown. FindUnits and Fit index shown_ by channel and rely on this
  // length.
  shown.resize(samples.channels.size(), true);
  shown_ = std::move(shown);
  FindUnits(samples);
}

void FileAxes::FindUnits(const OpenedFile& samples) {
  std::vector<UnitScale> units;
  for (std::size_t c = 0; c < samples.channels.size(); ++c) {
    if (!shown_[c]) continue;
    const QString& unit = samples.channels[c].unit;
    if (std::any_of(units.begin(), units.end(), [&](const UnitScale& u) { return u.Unit == unit; })) continue;
    const auto before =
        std::find_if(units_.begin(), units_.end(), [&](const UnitScale& u) { return u.Unit == unit; });
    // A unit hidden for a while has dropped out of units_, so it comes back unfitted.
    units.push_back(before != units_.end() ? *before : UnitScale{unit, AxisRange{0, 1, 0.1}, false});
  }
  // The first unit keeps its steps where it was first before; the others take as many.
  const bool firstKept = !units.empty() && !units_.empty() && units.front().Unit == units_.front().Unit;
  units_ = std::move(units);
  std::vector<std::pair<double, double>> wanted;
  for (const UnitScale& u : units_) wanted.emplace_back(u.Range.Min, u.Range.Max);
  Align(std::move(wanted), firstKept);
}

void FileAxes::Fit(const OpenedFile& samples, std::size_t first, std::size_t end, bool closely,
                   bool onlyNew) {
  const bool keepFirst = onlyNew && !units_.empty() && units_.front().Fitted;
  std::vector<std::pair<double, double>> wanted;
  for (UnitScale& unit : units_) {
    if (onlyNew && unit.Fitted) {
      wanted.emplace_back(unit.Range.Min, unit.Range.Max);
      continue;
    }
    double low = 0, high = 0;
    bool found = false;
    for (std::size_t c = 0; c < samples.channels.size(); ++c) {
      const FileChannel& channel = samples.channels[c];
      if (!shown_[c] || channel.unit != unit.Unit || first >= end) continue;
      const auto [channelLow, channelHigh] = samples.MinMax(c, first, end);
      // A value that is no number, or an infinite one (a sigrok session's overload), gives no range.
      if (!std::isfinite(channelLow) || !std::isfinite(channelHigh)) continue;
      low = found ? std::min(low, channelLow) : channelLow;
      high = found ? std::max(high, channelHigh) : channelHigh;
      found = true;
    }
    // Nothing to fit to (the part shown holds no rows of it): the range stays.
    if (!found && unit.Fitted) {
      wanted.emplace_back(unit.Range.Min, unit.Range.Max);
      continue;
    }
    unit.Fitted = true;
    // Volts from 1.5 to 2.45 become 0 to 4 here.
    if (!closely && unit.Unit == QLatin1String("V")) {
      low = std::min(low, 0.0);
      high = std::max(high, 4.0);
    }
    wanted.emplace_back(low, high);
  }
  Align(std::move(wanted), keepFirst);
}

void FileAxes::Zoom(double factor, double share) {
  // No closer than a float's resolution of the first range's values shows them apart.
  if (factor < 1 && !units_.empty() && TooNarrowToZoomIn(units_.front().Range.Min, units_.front().Range.Max))
    return;
  std::vector<std::pair<double, double>> wanted;
  for (const UnitScale& unit : units_)
    wanted.push_back(ScaledAbout(unit.Range.Min, unit.Range.Max, factor, share));
  Align(std::move(wanted));
}

void FileAxes::Pan(int steps) {
  for (UnitScale& unit : units_) {
    unit.Range.Min += steps * unit.Range.Step;
    unit.Range.Max += steps * unit.Range.Step;
  }
}

void FileAxes::Align(std::vector<std::pair<double, double>> wanted, bool keepFirst) {
  for (std::size_t k = 0; k < units_.size(); ++k) {
    if (k == 0 && keepFirst) continue;
    // The first range must be set before the others ask for its steps.
    units_[k].Range = k == 0 ? RoundRange(wanted[k].first, wanted[k].second)
                             : RangeInSteps(wanted[k].first, wanted[k].second, units_[0].Range.Steps());
  }
}

FileAxes::Mapping FileAxes::MappingOf(const OpenedFile& samples, std::size_t channel) const {
  const QString& unit = samples.channels[channel].unit;
  const auto it =
      std::find_if(units_.begin(), units_.end(), [&](const UnitScale& u) { return u.Unit == unit; });
  if (it == units_.begin() || it == units_.end()) return {};
  const AxisRange &axis = units_.front().Range, &own = it->Range;
  // With 0 to 4 V on the axis and 20 to 220 °C as own range, the scale is 4 / 200 = 0.02 and the
  // offset 0 - 20 * 0.02 = -0.4: 120 °C is drawn at 2, half way up.
  const double scale = (axis.Max - axis.Min) / (own.Max - own.Min);
  return {scale, axis.Min - own.Min * scale};
}
