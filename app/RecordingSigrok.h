#pragma once
// A time recording as a sigrok session, the values in volts, each channel named as the window
// names it, at the whole rate that its interval is a whole number of samples of, each reading held
// until the next one (SigrokSession.h): a reading the box did not answer leaves the one before held
// for it.

#include <QByteArray>

#include "SampleStore.h"

class ChannelTable;

// The session's bytes of the samples as a time recording keeps them (times in milliseconds, values
// in thousandths); empty for a recording without samples.
QByteArray TimeRecordingSigrok(const SampleStore& samples, int intervalMs, const ChannelTable& units);
