/*
 * Builds a session from a recording's sample store: channels named from the table, a rate found
 * for the interval, and row times turned into holds.
 */
#include "RecordingSigrok.h"

#include "ChannelTable.h"
#include "SigrokSession.h"

QByteArray TimeRecordingSigrok(const SampleStore& samples, int intervalMs, const ChannelTable& units) {
  if (samples.Rows() == 0) return {};
  std::vector<NameAndUnit> channels;
  // Channel numbers start at 1, so the bound is included: eight columns give channels 1 to 8.
  for (int channel = 1; channel <= static_cast<int>(samples.Columns()); ++channel)
    channels.push_back({units.Numbered(channel).Name(), QStringLiteral("V")});
  const SigrokRate rate = SigrokRateFor(intervalMs, 1000);
  const TimeColumn& times = samples.Times();
  // Asked row after row: each time is the one before and its step.
  std::int64_t elapsed = 0;
  return SigrokSessionBytes(
      samples, channels,
      {rate.hertz,
       SigrokHolds(
           samples.Rows(),
           [&](std::size_t k) { return elapsed = k == 0 ? times.At(0) : elapsed + times.StepAt(k); }, 1000,
           rate)});
}
