#pragma once
// Where the overview page's inputs box and channel panels stand for a page of a given size. At
// the designed page size (630 x 405) these are the designed places; a larger page gives its extra
// room to the box, and the panels, meters and bars grow with the box, each meter in its designed
// proportions.

#include <QRect>
#include <QSize>

constexpr QSize kOverviewDesignedSize(630, 405);

struct ChannelPanelPlace {
  QRect Panel;       // within the inputs box
  QRect Meter;       // within the panel
  QRect Bar;         // within the panel
  double Scale = 1;  // of the panel against its designed size, for the meter's texts
};

// The inputs box within the page; never smaller than designed.
QRect InputsBoxPlace(QSize page);
// Channel 0 to 7's panel, meter and bar for a box of this size.
ChannelPanelPlace ChannelPlace(int channel, QSize box);
