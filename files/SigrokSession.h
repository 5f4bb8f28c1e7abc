#pragma once
// sigrok session files (.sr), as PulseView and sigrok-cli read and write them: a zip archive with
// "version" ("2"), "metadata" (an INI text: the sample rate and the channels' names) and each
// analog channel's samples as little-endian 32-bit floats in "analog-1-<channel>-<chunk>".

//
// sigrok counts its rate in whole hertz. Rows whose step is a whole rate (20 ms: 50 Hz) are written
// sample for sample; any other step at the smallest whole rate that it is a whole number of samples
// of (30 ms: 100 Hz, each row held three samples; 57.6 s: 5 Hz, 288). Each row starts at the sample
// nearest its own time and is held until the next row starts, so rows the source lacks (a reading
// the box missed, a gap in a log) hold the row before them and every later row keeps its time.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "KeptCsv.h"

// The whole rate for rows `step` ticks apart (ticksPerSecond of them a second), and how many of its
// samples one step spans.
struct SigrokRate {
  std::uint64_t hertz;
  int hold;
};
SigrokRate SigrokRateFor(std::int64_t step, std::int64_t ticksPerSecond);

// How many samples each of `rows` rows holds at `rate`: from the sample nearest its time
// (ticksOf(row), counted from the first row) up to the next row's, at least one, so that two rows
// closer than a sample each keep theirs; the last row holds one step. Empty where every row holds
// exactly one sample. ticksOf is asked once for each row, in their order, so that it may sum steps.
std::vector<std::size_t> SigrokHolds(std::size_t rows,
                                     const std::function<std::int64_t(std::size_t)>& ticksOf,
                                     std::int64_t ticksPerSecond, SigrokRate rate);

// The session of the channels' values at `samplerate` samples a second, each channel in one chunk,
// row k written holds[k] times (once each without holds); empty when the archive could not be made.
QByteArray SigrokSessionBytes(const KeptSamples& samples, std::uint64_t samplerate,
                              std::span<const std::size_t> holds = {});

// A file opened again as a session, at the rate its typical step gives, each row held as above;
// empty for a file without times (XY) or without rows, or when the archive could not be made.
QByteArray KeptSigrokBytes(const KeptSamples& samples);

// The analog channels of a session, with their times from its sample rate.
KeptRead ReadSigrokSession(const QString& path, ReadProgress* progress = nullptr);
