#pragma once
// The pens of the eight time curves when each channel has a colour of its own: the Okabe–Ito
// palette, which stays apart under the common colour-vision deficiencies, lightened where it fell
// below a 4.5:1 contrast against the diagrams' dark green ground (black became white).

#include <array>

#include "TColor.h"

inline constexpr std::array<TColor, 8> ChannelColours = {
    RgbColor(230, 159, 0),    // orange
    RgbColor(86, 180, 233),   // sky blue
    RgbColor(40, 220, 180),   // bluish green
    RgbColor(240, 228, 66),   // yellow
    RgbColor(130, 170, 255),  // blue
    RgbColor(255, 120, 70),   // vermilion
    RgbColor(230, 150, 200),  // reddish purple
    RgbColor(255, 255, 255),  // white, for Okabe–Ito's black
};
