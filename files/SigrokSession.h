#pragma once
// sigrok session files (.sr), as PulseView and sigrok-cli read and write them: a zip archive with
// "version" ("2"), "metadata" (an INI text: the sample rate and the channels' names) and each
// analog channel's samples as little-endian 32-bit floats in "analog-1-<channel>-<chunk>".

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "KeptCsv.h"

// The session of the channels' values at `samplerate` samples a second, each channel in one chunk;
// empty when the archive could not be made.
QByteArray SigrokSessionBytes(const KeptSamples& samples, std::uint64_t samplerate);
// Writes it; an existing file is replaced only when the new one is whole. The message for the
// user on failure, empty when written.
QString WriteSigrokSession(const QString& path, const KeptSamples& samples, std::uint64_t samplerate);

// The analog channels of a session, with their times from its sample rate.
KeptRead ReadSigrokSession(const QString& path, ReadProgress* progress = nullptr);
