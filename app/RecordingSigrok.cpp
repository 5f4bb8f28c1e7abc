#include "RecordingSigrok.h"

#include "ChannelTable.h"
#include "SigrokSession.h"

QByteArray TimeRecordingSigrok(std::span<const TTimeRecord> records, int intervalMs,
                               const ChannelTable& units) {
  if (records.empty()) return {};
  SampleStore samples(ChannelCount);
  samples.Reserve(records.size());
  for (const TTimeRecord& record : records) samples.AppendRow(record.Elapsed, record.Values);
  std::vector<NameAndUnit> channels;
  for (int channel = 1; channel <= ChannelCount; ++channel)
    channels.push_back({units.Numbered(channel).Name(), QStringLiteral("V")});
  const SigrokRate rate = SigrokRateFor(intervalMs, 1000);
  return SigrokSessionBytes(
      samples, channels,
      {rate.hertz,
       SigrokHolds(
           records.size(), [&](std::size_t k) { return std::int64_t{records[k].Elapsed}; }, 1000, rate)});
}
