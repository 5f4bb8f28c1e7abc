#pragma once
// The math channels (MathChannel.h) in the settings file's section of their own, after [Kanaele]'s
// inputs:
//
//   [Rechenkanaele]
//   Name1=Spreizung
//   Unit1=K
//   Expression1=Vorlauf - Rücklauf
//
// one group of three keys for each math channel, in their order. A section that is damaged (a key of
// a group missing, a gap in the numbers) is taken as no math channels, and said once. An expression
// that does not compile against the inputs' names is kept as written: the channel is a gap until it
// is mended in "Kanäle …", and what is wrong with it is said.

#include <QString>
#include <array>
#include <iosfwd>
#include <optional>
#include <vector>

#include "MathChannel.h"
#include "Profile.h"

inline const QString MathChannelsSection = QStringLiteral("Rechenkanaele");

struct MathChannelsReading {
  std::vector<MathChannel> channels;
  QString problem;  // German, naming the channel and key; then there are no math channels
};
MathChannelsReading MathChannelsFromEntries(const ProfileEntries& entries);
ProfileEntries MathChannelsEntries(const std::vector<MathChannel>& channels);

// The settings file's section; a missing file or section is no math channels and no problem. A
// damaged section, and each channel that does not compile against the inputs' names, is said on
// messages, once, as one line each.
MathChannelsReading ReadMathChannels(const QString& fileName, const std::array<QString, 8>& inputNames,
                                     std::ostream& messages);
// Replaces the section in the settings file; without math channels a file that has no such section
// is left alone. The German reason when it cannot be written.
std::optional<QString> WriteMathChannels(const std::vector<MathChannel>& channels, const QString& fileName);
