/*
 * Completes the samples once their rows are in, and adds up their memory.
 */
#include "KeptSamples.h"

void KeptSamples::Finish() {
  times.ShrinkToFit();
  for (KeptChannel& channel : channels) {
    channel.values.ShrinkToFit();
    channel.pyramid = MinMaxPyramid(channel.values);
  }
  gapsBefore.clear();
  // A typical step of 10 ticks gives a limit of 10 + 5 = 15.
  if (const std::int64_t typical = times.TypicalStep(); typical > 0)
    gapsBefore = times.RowsAfterStepsOver(typical + typical / 2);
}

std::size_t KeptSamples::Bytes() const {
  std::size_t bytes = times.Bytes();
  for (const KeptChannel& channel : channels) bytes += channel.values.Bytes() + channel.pyramid.Bytes();
  return bytes;
}
