/*
 * Makes filled columns ready for display once their last row is in. Each task works on the times
 * or on one channel alone, so the threads share nothing but the task counter. Rows added
 * afterwards would be in neither the pyramids nor the gaps.
 */
#include "KeptSamples.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>

namespace {

void FinishTimes(KeptSamples& samples) {
  samples.times.ShrinkToFit();
  std::vector<std::size_t> gaps;
  // With a typical step of 100 a step of 151 is a gap and one of 150 is not. Without a positive
  // typical step only restarts count.
  if (const std::int64_t typical = samples.times.TypicalStep(); typical > 0)
    gaps = samples.times.RowsAfterStepsOver(typical + typical / 2);
  // A restart is a gap however soon the next run began.
  samples.gapsBefore.clear();
  // Needs both lists ascending; a row in both comes out once.
  std::set_union(gaps.begin(), gaps.end(), samples.restarts.begin(), samples.restarts.end(),
                 std::back_inserter(samples.gapsBefore));
}

}  // namespace

void KeptSamples::Finish(int threads) {
  // The times and each channel are one task each, taken in turn by the threads.
  const std::size_t tasks = channels.size() + 1;
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t task = next++; task < tasks; task = next++) {
      if (task == channels.size()) {
        FinishTimes(*this);
        continue;
      }
      KeptChannel& channel = channels[task];
      channel.values.ShrinkToFit();
      channel.pyramid = MinMaxPyramid(channel.values);
    }
  };
  std::vector<std::thread> helpers;
  // The calling thread works too: nine tasks and four threads make three helpers.
  const std::size_t more = std::min<std::size_t>(tasks, static_cast<std::size_t>(std::max(threads, 1))) - 1;
  for (std::size_t k = 0; k < more; ++k) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
}

std::size_t KeptSamples::Bytes() const {
  std::size_t bytes = times.Bytes();
  for (const KeptChannel& channel : channels) bytes += channel.values.Bytes() + channel.pyramid.Bytes();
  return bytes;
}
