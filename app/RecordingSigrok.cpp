#include "RecordingSigrok.h"

#include "ChannelTable.h"
#include "KeptSamples.h"
#include "SigrokSession.h"

QByteArray TimeRecordingSigrok(std::span<const TTimeRecord> records, int intervalMs,
                               const ChannelTable& units) {
  if (records.empty()) return {};
  KeptSamples samples;
  for (int channel = 1; channel <= ChannelCount; ++channel) {
    samples.channels.push_back(KeptChannel{units.Numbered(channel).Name(), QStringLiteral("V"), {}, {}});
    samples.channels.back().values.Reserve(records.size());
  }
  for (const TTimeRecord& record : records)
    for (int channel = 0; channel < ChannelCount; ++channel)
      samples.channels[static_cast<std::size_t>(channel)].values.AppendThousandths(record.Values[channel]);
  const SigrokRate rate = SigrokRateFor(intervalMs, 1000);
  return SigrokSessionBytes(
      samples,
      {rate.hertz,
       SigrokHolds(
           records.size(), [&](std::size_t k) { return std::int64_t{records[k].Elapsed}; }, 1000, rate)});
}
