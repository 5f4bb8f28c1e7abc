#pragma once
// The recordings as CSV files, in the rows the log writes (RFC 4180, UTF-8, LF line ends, volts with
// exactly three decimals from counts): "." decimals and "," between fields, or in the German style
// "," decimals and ";" between fields, as the log's --decimal-comma writes them. After the volts,
// one column per channel that has a unit, headed "Name/unit" ("Vorlauf/°C").
//
// A time recording has the log's columns: utc, t/s and all eight channels. The recording keeps
// only the milliseconds since its first sample, so utc is the first sample's wall-clock time plus
// those; a file written along during the recording and one saved afterwards hold the same rows.
// An XY recording has the two channels on its axes, X first.

#include <QByteArray>
#include <chrono>
#include <string>

#include "ChannelTable.h"
#include "CsvFormat.h"
#include "Readings.h"
#include "SampleStore.h"

using WallTime = std::chrono::system_clock::time_point;

// The time recording's columns: "utc,t/s,Ch1/V,…,Ch8/V" and the unit columns.
// The unit columns are those of the channels' units; a table as it starts has none.
LogRowFormat TimeCsvRows(DecimalStyle style, const ChannelTable& units = ChannelTable());
// The header without unit columns, with its line end.
std::string TimeCsvHeader(DecimalStyle style);
// One sample's row with its line end, at the end of out.
void AppendTimeCsvRow(std::string& out, const LogRowFormat& rows, std::chrono::milliseconds elapsed,
                      const TChannelValues& values, WallTime firstSample);
// The samples as a time recording keeps them: times in milliseconds, values in thousandths.
QByteArray TimeRecordingCsv(const SampleStore& samples, WallTime firstSample, DecimalStyle style,
                            const ChannelTable& units = ChannelTable());

// "ChX/V,ChY/V" for positions of the channel track bars and the unit columns of the two, then one row
// for each of the first `points` points.
QByteArray XyRecordingCsv(const SampleStore& samples, std::size_t points, int channelX, int channelY,
                          DecimalStyle style, const ChannelTable& units = ChannelTable());
