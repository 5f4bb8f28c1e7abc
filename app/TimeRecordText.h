#pragma once
// A time recording as text for the clipboard: a header line, then one line per sample with the
// seconds and the eight channels' volts, tab-separated, in the general number format with the
// user's decimal separator. Lines are joined by CR LF, with none after the last.

#include <QLocale>
#include <QString>

#include "SampleStore.h"

// The samples' times are milliseconds and their values thousandths of a volt, as a time recording
// keeps them.
QString TimeRecordText(const SampleStore& samples, const QLocale& locale = QLocale());
