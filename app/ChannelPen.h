#pragma once
// A channel's colour as the diagrams draw with it.

#include <array>

#include "ChannelTable.h"
#include "TColor.h"

constexpr TColor ChannelPen(const ChannelColour& colour) {
  return RgbColor(colour.red, colour.green, colour.blue);
}

// The palette the channels' colours start as, as pens.
inline constexpr std::array<TColor, DefaultChannelColourCount> DefaultChannelPens = [] {
  std::array<TColor, DefaultChannelColourCount> pens{};
  for (int k = 0; k < DefaultChannelColourCount; ++k) pens[k] = ChannelPen(DefaultChannelColours[k]);
  return pens;
}();
