#pragma once
// The part of an axis a zoomed diagram shows, as plain numbers: zooming about a value and panning,
// always within the whole axis.

#include <algorithm>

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
// the span stays between kNarrowestShare of the whole and the whole, and the range inside whole.
inline ShownRange ZoomedAbout(ShownRange shown, double anchor, double factor, ShownRange whole) {
  anchor = std::clamp(anchor, shown.Min, shown.Max);
  const double span = std::clamp(shown.Span() * factor, whole.Span() * kNarrowestShare, whole.Span());
  const double share = shown.Span() > 0 ? (anchor - shown.Min) / shown.Span() : 0.5;
  const double min = anchor - share * span;
  return PannedBy({min, min + span}, 0, whole);
}
