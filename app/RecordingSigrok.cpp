#include "RecordingSigrok.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ChannelUnits.h"
#include "KeptSamples.h"
#include "SigrokSession.h"

SigrokRate SigrokRateFor(int intervalMs) {
  const int interval = std::max(intervalMs, 1);
  const int hertz = 1000 / std::gcd(1000, interval);
  return {static_cast<std::uint64_t>(hertz), hertz * interval / 1000};
}

QByteArray TimeRecordingSigrok(std::span<const TTimeRecord> records, int intervalMs,
                               const ChannelUnits& units) {
  if (records.empty()) return {};
  const SigrokRate rate = SigrokRateFor(intervalMs);
  const auto startOf = [&](const TTimeRecord& record) {
    return static_cast<std::size_t>(std::llround(record.Elapsed * static_cast<double>(rate.hertz) / 1000.0));
  };
  const std::size_t total = startOf(records.back()) + static_cast<std::size_t>(rate.hold);
  KeptSamples samples;
  for (int channel = 1; channel <= ChannelCount; ++channel) {
    samples.channels.push_back(KeptChannel{units.Name(channel), QStringLiteral("V"), {}, {}});
    samples.channels.back().values.Reserve(total);
  }
  for (std::size_t k = 0; k < records.size(); ++k) {
    // Every record gets a sample of its own, also where the clock put two closer than a sample.
    const std::size_t end = k + 1 < records.size() ? std::max(startOf(records[k + 1]), samples.Rows() + 1)
                                                   : std::max(total, samples.Rows() + 1);
    for (std::size_t at = samples.Rows(); at < end; ++at)
      for (int channel = 0; channel < ChannelCount; ++channel)
        samples.channels[static_cast<std::size_t>(channel)].values.AppendThousandths(
            records[k].Values[channel]);
  }
  return SigrokSessionBytes(samples, rate.hertz);
}
