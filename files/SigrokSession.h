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
//
// A gap is thus written sample by sample: a log at 1 ms with the box away for three days is 259
// million samples a channel. The samples are made while libzip packs them, so that writing takes
// little memory however many there are; reading checks what the archive's entries would take
// before it unpacks any of them. Each channel is one chunk, however long: sigrok-cli 0.5.2's CSV
// output runs the rows of channels that come in several chunks together, or crashes on them.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "ReadCsvFile.h"
#include "SigrokChannelNames.h"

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

// How samples go to a session: at `hertz` samples a second, row k written holds[k] times (once
// each where holds is empty).
struct SigrokLayout {
  std::uint64_t hertz = 0;  // 0: the samples make no session (no rows, or no times)
  std::vector<std::size_t> holds;
  std::uint64_t SamplesPerChannel(std::size_t rows) const;
};

// Samples as a session, at the rate their typical step gives, each row held as above.
SigrokLayout SigrokLayoutFor(const SampleStore& samples);

// What the session's values take unpacked, which is what sigrok and PulseView, who read a session
// whole, hold in memory for it.
std::uint64_t SigrokUnpackedBytes(const SampleStore& samples, const SigrokLayout& layout);

// The session of the store's columns, each named by SigrokChannelNames from `channels` (one for
// each column); empty when the archive could not be made.
QByteArray SigrokSessionBytes(const SampleStore& samples, const std::vector<NameAndUnit>& channels,
                              const SigrokLayout& layout);
// A file's channels' names and units, for SigrokSessionBytes.
std::vector<NameAndUnit> NamesAndUnits(const OpenedFile& file);
// A file's session written to a new, empty file through its descriptor, packed as it goes: 0, or
// the errno value of the write that failed (EIO where the archive failed otherwise).
int WriteSigrokSession(int fd, const OpenedFile& samples, const SigrokLayout& layout);

// A file's session at SigrokLayoutFor's layout, in memory; empty for a file without times (XY) or
// without rows.
QByteArray SigrokSessionOf(const OpenedFile& file);

// What a session's samples may take in memory when it is read: half the machine's memory, at
// most 4 GiB. And what the samples of a session of `rows` rows of `channels` channels at
// `samplerate` samples a second take at most while read.
std::uint64_t SigrokMemoryBudget();
std::uint64_t SigrokColumnsBytes(std::uint64_t rows, std::size_t channels, double samplerate);

// The analog channels of a session, with their times from its sample rate, and their units where
// their names carry them. A session whose samples would take more than memoryBudget bytes, or
// whose entries hold other than what they say, is refused before it takes the memory. progress
// counts the archive's bytes read, and stops the reading when told. entryRead is called after each
// entry has been unpacked.
FileRead ReadSigrokSession(const QString& path, ReadProgress* progress = nullptr,
                           std::uint64_t memoryBudget = SigrokMemoryBudget(),
                           const std::function<void()>& entryRead = {});
