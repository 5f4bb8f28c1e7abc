#pragma once
// Colour values as the controls' properties hold them: 0x00BBGGRR, or a system colour
// (clSystemColor | index) that follows the user's colour scheme and resolves when drawn.

#include <QPalette>
#include <QRgb>
#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);

// Named colours.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours, by their classic colour index.
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

constexpr bool IsSystemColor(TColor color) {
  return (color & clSystemColor) != 0;
}

// The RGB value of a fixed colour (not a system colour), from its 0x00BBGGRR layout.
constexpr QRgb FixedRgb(TColor color) {
  const auto c = static_cast<std::uint32_t>(color);
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The RGB value of a colour: a fixed colour as it stands, a system colour through the palette.
QRgb ColorToRgb(TColor color, const QPalette& palette);
// A system colour through the application palette.
QRgb SystemColorToRgb(TColor color);
// The same through the application palette. Inline: a redraw converts the pen's colour for every
// line, and the time page changes it for every line; a fixed colour needs no palette.
inline QRgb ColorToRgb(TColor color) {
  return IsSystemColor(color) ? SystemColorToRgb(color) : FixedRgb(color);
}
// The colour as a QColor for Qt's own drawing (text, widgets).
QColor ToQColor(TColor color);
// A fixed colour value for an RGB triple, as the 0x00BBGGRR layout stores it.
constexpr TColor RgbColor(int r, int g, int b) {
  return (b << 16) | (g << 8) | r;
}
