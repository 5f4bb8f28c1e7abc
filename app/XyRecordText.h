#pragma once
// Texts of the XY recording: the axis captions and the clipboard export.

#include <QString>
#include <cstddef>

#include "SampleStore.h"

// "Ch1 in V" for position 0 of a channel track bar, up to "Ch8 in V".
QString XyChannelCaption(int position);

// The header "ChX in V<TAB>ChY in V", then one line for each of the first `points` points with the X
// and Y columns in volts (the store's thousandths), two decimals in the user's number format; every
// line, the last one too, ends with CR LF.
QString XyRecordText(const SampleStore& samples, std::size_t points, int channelX, int channelY);
