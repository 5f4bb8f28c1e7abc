#pragma once
// A time recording as text for the clipboard: a header line, then one line per record with the
// seconds and the eight channels' volts, tab-separated, in the general number format with the
// user's decimal separator. Lines are joined by CR LF, with none after the last.

#include <QLocale>
#include <QString>
#include <span>

#include "TimeRecord.h"

QString TimeRecordText(std::span<const TTimeRecord> records, const QLocale& locale = QLocale());
