/*
 * Derives the meter's pixel layout from its size in integer arithmetic, and splits the scale text
 * into labels.
 */
#include "AnalogMeterGeometry.h"

#include <cmath>
#include <numbers>

AnalogMeterGeometry ComputeAnalogMeterGeometry(int width, int height) {
  AnalogMeterGeometry g;
  // For 190 x 145 the integer divisions give MeanSize 167, BandTop 92, PivotX 95, PivotY 130 and
  // Radius 113.
  g.MeanSize = (width + height) / 2;
  g.BandTop = (5 * g.MeanSize) / 9;
  g.PivotX = width / 2;
  g.PivotY = g.MeanSize - (g.MeanSize - g.BandTop) / 2;
  g.Radius = (9 * g.MeanSize) / 10 - (g.MeanSize - g.BandTop) / 2;
  return g;
}

QPoint DialPoint(const AnalogMeterGeometry& geometry, double alpha, double f) {
  const double radians = alpha / 180 * std::numbers::pi;
  // nearbyint under the default rounding mode rounds halves to the even neighbour.
  const auto x = static_cast<int>(std::nearbyint(f * geometry.Radius * std::cos(radians)));
  const auto y = static_cast<int>(std::nearbyint(f * geometry.Radius * std::sin(radians)));
  // Both offsets are subtracted because angle 0 points left and y grows downwards.
  return QPoint(geometry.PivotX - x, geometry.PivotY - y);
}

int CountDivisions(const QString& scale) {
  const auto separators = static_cast<int>(scale.count(QLatin1Char(';')));
  // At least 1, since the tick angles divide by this count.
  return separators == 0 ? 1 : separators;
}

QString TakeScaleLabel(QString& rest) {
  const auto separator = rest.indexOf(QLatin1Char(';'));
  if (separator < 0) return rest;
  QString label = rest.left(separator);
  rest.remove(0, separator + 1);
  return label;
}
