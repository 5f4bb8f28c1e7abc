#pragma once
// How the file page writes a file's values and times in its cursor's readout: with the decimals the
// file writes them with, and from kExponentLabelsFrom on in the exponent form where that is the
// shorter, as the axes label them.

#include <QString>

#include "OpenedFile.h"

class QLocale;

// Seconds with `decimals`; from kExponentLabelsFrom on in the exponent form where that is the
// shorter, as the axis labels them.
QString SecondsText(double seconds, int decimals, const QLocale& locale);
// A value of a channel of the file, whose values are `values`.
QString ValueText(const FileChannel& channel, const SampleColumn& values, double value,
                  const QLocale& locale);
