#pragma once
// The numbers written at the diagram's grid lines. Both axes follow one rule; only the field
// width differs.

#include <QString>
#include <vector>

constexpr int kXLabelWidth = 3;
constexpr int kYLabelWidth = 4;
constexpr int kMaxLabelLength = 80;

// Decimals of an axis's labels: one more than the decimal magnitude of a non-zero minimum
// (rounded half to even), 1 for a zero minimum, and 0 whenever the step is a whole number.
// Throws std::range_error for a minimum that is not finite.
int LabelDecimals(double axisMin, double axisStep);

// The label of a value: fixed-point with the given decimals and a point, right-aligned in the
// field width; with negative decimals the 10-character scientific form " 2.0E-0002". A value
// that reads as zero carries no minus sign. At most kMaxLabelLength characters.
QString FormatLabel(double value, int decimals, int fieldWidth);

// From this magnitude on, an axis whose labels follow their step (TDiagram::setLabelsFollowStep)
// writes them in the exponent form where that is the shorter: eleven digits and more run together
// on the X axis and push the Y axis's labels out of the diagram.
constexpr double kExponentLabelsFrom = 1e10;

// The labels of an axis's grid values, `step` apart: FormatLabel's, with `decimals` and the field
// width; with `exponents`, where a value reaches kExponentLabelsFrom and the exponent form is the
// shorter, all of them in it: "1.5E+10", with as many digits as tell the grid lines apart, and
// "0" for a zero.
std::vector<QString> AxisLabels(const std::vector<double>& values, int decimals, int fieldWidth, double step,
                                bool exponents);
