#pragma once
// The analog meter's geometry as plain numbers: the band, the pivot, the radius and the points of
// the quarter-circle scale. Painting and tests both work from these.

#include <QPoint>
#include <QString>

struct AnalogMeterGeometry {
  int MeanSize = 0;
  int BandTop = 0;  // rows 0..BandTop-1 are the dial area, the rest the band
  int PivotX = 0;
  int PivotY = 0;
  int Radius = 0;
};

AnalogMeterGeometry ComputeAnalogMeterGeometry(int width, int height);

// The point at alpha degrees (0 left of the pivot, 90 straight up, 180 right) and a fraction f of
// the radius, rounded half to even.
QPoint DialPoint(const AnalogMeterGeometry& geometry, double alpha, double f);

// The number of ";" in the scale text, or 1 when there is none; there is one more major tick.
int CountDivisions(const QString& scale);

// The angle of major tick k of the given number of divisions: 45 (left) to 135 (right).
inline double MajorTickAngle(int k, int divisions) {
  return 90.0 * k / divisions + 45;
}

// The needle's angle for a value; values outside 0..max swing past the ends of the scale.
inline double NeedleAngle(int value, int max) {
  return 90.0 * value / max + 45;
}

// Takes the next label off the front of a working copy of the scale text: the text before the
// first ";" (the copy keeps what follows it), or the whole copy when it holds no ";".
QString TakeScaleLabel(QString& rest);
