/*
 * Turns colour values into opaque RGB: a fixed colour has its bytes reordered, a system colour is
 * looked up in a palette by its low byte. The forms without a palette argument use the
 * application's, and need it only for system colours.
 */
#include "TColor.h"

#include <QGuiApplication>

namespace {

// Qt's palette has no caption colours: the active caption follows the selection colour, the
// inactive one the mid tone between button face and shadow, as classic themes paint it.
QColor SystemColor(int index, const QPalette& p) {
  // Roles without a group follow the palette's current group; those naming Active or Disabled stay
  // the same whichever group is current.
  switch (index) {
    case 0: return p.color(QPalette::Button);
    case 1: return p.color(QPalette::Dark);
    case 2: return p.color(QPalette::Active, QPalette::Highlight);
    case 3: return p.color(QPalette::Mid);
    case 4: return p.color(QPalette::Window);
    case 5: return p.color(QPalette::Base);
    case 6: return p.color(QPalette::Shadow);
    case 7: return p.color(QPalette::WindowText);
    case 8: return p.color(QPalette::Text);
    case 9: return p.color(QPalette::Active, QPalette::HighlightedText);
    case 10:
    case 11: return p.color(QPalette::Button);
    case 12: return p.color(QPalette::Dark);
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);
    case 16: return p.color(QPalette::Dark);
    case 17: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 19: return p.color(QPalette::Active, QPalette::ButtonText);
    case 20: return p.color(QPalette::Light);
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    // Indexes 21, 22 and 25 to 255 end here.
    default: return p.color(QPalette::Window);
  }
}

}  // namespace

QRgb ColorToRgb(TColor color, const QPalette& palette) {
  // clBtnFace, 0x8000000F, gives index 15 and so the Button colour; bits 8 to 30 are ignored.
  if (IsSystemColor(color)) return SystemColor(color & 0xFF, palette).rgb() | 0xFF000000u;
  // clMaroon, 0x000080, has 0x80 in its red byte and becomes 0xFF800000.
  return FixedRgb(color);
}

QRgb SystemColorToRgb(TColor color) {
  return ColorToRgb(color, QGuiApplication::palette());
}

QColor ToQColor(TColor color) {
  return QColor::fromRgb(ColorToRgb(color));
}
