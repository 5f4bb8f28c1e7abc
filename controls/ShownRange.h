#pragma once
// The part of an axis a zoomed diagram shows, as plain numbers: zooming about a value and panning,
// always within the whole axis.

#include <algorithm>
#include <cmath>

struct ShownRange {
  double Min = 0;
  double Max = 0;
  double Span() const { return Max - Min; }
  bool operator==(const ShownRange&) const = default;
};

// The narrowest part shown, as a share of the whole axis: a 24-hour axis still shows 84 s.
inline constexpr double kNarrowestShare = 1.0 / 1024;

// The range moved by delta, kept inside whole without changing its span.
inline ShownRange PannedBy(ShownRange shown, double delta, ShownRange whole) {
  const double min = std::clamp(shown.Min + delta, whole.Min, whole.Max - shown.Span());
  return {min, min + shown.Span()};
}

// The range scaled by factor (below 1 zooms in) about anchor, which keeps its place on the axis;
// the span stays between `narrowest` (at most the whole) and the whole, and the range inside whole.
inline ShownRange ZoomedAbout(ShownRange shown, double anchor, double factor, ShownRange whole,
                              double narrowest) {
  anchor = std::clamp(anchor, shown.Min, shown.Max);
  const double span = std::clamp(shown.Span() * factor, std::min(narrowest, whole.Span()), whole.Span());
  const double share = shown.Span() > 0 ? (anchor - shown.Min) / shown.Span() : 0.5;
  const double min = anchor - share * span;
  return PannedBy({min, min + span}, 0, whole);
}

// Down to kNarrowestShare of the whole.
inline ShownRange ZoomedAbout(ShownRange shown, double anchor, double factor, ShownRange whole) {
  return ZoomedAbout(shown, anchor, factor, whole, whole.Span() * kNarrowestShare);
}

// The decimals of a zoomed axis's labels: the rules' own, but at least as many as the step needs
// to be told apart (the rules take them from the minimum alone, which on a zoomed axis can write
// 0.45 s as "0"), and at most two more than its first significant digit. A negative rule (the
// scientific form, for a tiny minimum) gives way to the step's decimals.
inline int ShownLabelDecimals(int ruleDecimals, double step) {
  if (!(step > 0) || step == std::floor(step)) return std::max(ruleDecimals, 0);
  const int most = std::max(0, static_cast<int>(std::ceil(-std::log10(step))) + 2);
  int needed = 0;
  for (double scaled = step; needed < most; ++needed, scaled *= 10)
    if (std::fabs(scaled - std::nearbyint(scaled)) < 1e-9 * scaled) break;
  return std::max(ruleDecimals, needed);
}
