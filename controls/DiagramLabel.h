#pragma once
// The numbers written at the diagram's grid lines. Both axes follow one rule; only the field
// width differs.

#include <QString>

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
