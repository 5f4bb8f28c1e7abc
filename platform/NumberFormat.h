#pragma once
// The two number formats of the clipboard exports, as the classic runtime writes them: halves
// rounded away from zero on the double's exact decimal value, and the decimal separator of the
// user's regional settings (a comma under German settings).

#include <QLocale>
#include <QString>

// "%g": at most 15 significant digits, no trailing zeros or trailing separator, fixed notation
// unless the magnitude is below 0.00001 or has more than 15 integer digits ("1.5E-6", "2E20").
QString FormatG(double value, const QLocale& locale = QLocale());

// "%.Nf": exactly `decimals` digits after the separator, no thousands separators.
QString FormatF(double value, int decimals, const QLocale& locale = QLocale());
