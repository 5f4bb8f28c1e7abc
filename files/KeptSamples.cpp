#include "KeptSamples.h"

#include <algorithm>
#include <iterator>

void KeptSamples::Finish() {
  times.ShrinkToFit();
  for (KeptChannel& channel : channels) {
    channel.values.ShrinkToFit();
    channel.pyramid = MinMaxPyramid(channel.values);
  }
  gapsBefore.clear();
  if (const std::int64_t typical = times.TypicalStep(); typical > 0)
    gapsBefore = times.RowsAfterStepsOver(typical + typical / 2);
  // A restart is a gap however soon the next run began.
  std::vector<std::size_t> gaps;
  std::set_union(gapsBefore.begin(), gapsBefore.end(), restarts.begin(), restarts.end(),
                 std::back_inserter(gaps));
  gapsBefore = std::move(gaps);
}

std::size_t KeptSamples::Bytes() const {
  std::size_t bytes = times.Bytes();
  for (const KeptChannel& channel : channels) bytes += channel.values.Bytes() + channel.pyramid.Bytes();
  return bytes;
}
