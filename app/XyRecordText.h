#pragma once
// Texts of the XY recording: the axis captions and the clipboard export.

#include <QString>
#include <span>

#include "XyRecord.h"

// "Ch1 in V" for position 0 of a channel track bar, up to "Ch8 in V".
QString XyChannelCaption(int position);

// The header "ChX in V<TAB>ChY in V", then one line per record with the X and Y slots in volts,
// two decimals in the user's number format; every line, the last one too, ends with CR LF.
QString XyRecordText(std::span<const TXYRecord> records, int channelX, int channelY);
