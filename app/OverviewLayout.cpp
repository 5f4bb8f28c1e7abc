#include "OverviewLayout.h"

#include <algorithm>
#include <cmath>

#include "Readings.h"

namespace {

constexpr QRect kDesignedBox(4, 88, 621, 317);
// The panels' designed top left corners inside the box, channel 1 first.
constexpr QPoint kDesignedPanels[ChannelCount] = {
    {8, 20}, {156, 20}, {320, 20}, {468, 20}, {8, 168}, {156, 168}, {320, 168}, {468, 168},
};
constexpr QSize kDesignedPanel(145, 129);
// The rows and columns of panels fill the box but for these edges: the panels' grid is 605 x 277
// at the designed size.
constexpr int kGridLeft = 8, kGridRight = 8, kGridTop = 20, kGridBottom = 20;
constexpr QSize kDesignedGrid(kDesignedBox.width() - kGridLeft - kGridRight,
                              kDesignedBox.height() - kGridTop - kGridBottom);
// Inside a panel: the meter 4 pixels in from three sides, the bar 4 in from three sides and 3 below
// the meter, 13 high at the designed size.
constexpr int kInset = 4, kBarGap = 3, kDesignedBarHeight = 13;

int Scaled(int length, double factor) {
  return static_cast<int>(std::nearbyint(length * factor));
}

}  // namespace

QRect InputsBoxPlace(QSize page) {
  const QSize extra = (page - kOverviewDesignedSize).expandedTo(QSize(0, 0));
  return QRect(kDesignedBox.topLeft(), kDesignedBox.size() + extra);
}

ChannelPanelPlace ChannelPlace(int channel, QSize box) {
  // Each panel has its slot, the designed one stretched with the grid; the panel keeps its
  // proportions at the smaller of the two stretches and stands in the middle of its slot.
  const double sx = double(box.width() - kGridLeft - kGridRight) / kDesignedGrid.width();
  const double sy = double(box.height() - kGridTop - kGridBottom) / kDesignedGrid.height();
  const double s = std::min(sx, sy);
  const QPoint designed = kDesignedPanels[channel];
  const int slotLeft = kGridLeft + Scaled(designed.x() - kGridLeft, sx);
  const int slotTop = kGridTop + Scaled(designed.y() - kGridTop, sy);
  const int slotWidth = kGridLeft + Scaled(designed.x() + kDesignedPanel.width() - kGridLeft, sx) - slotLeft;
  const int slotHeight = kGridTop + Scaled(designed.y() + kDesignedPanel.height() - kGridTop, sy) - slotTop;
  const QSize panel(Scaled(kDesignedPanel.width(), s), Scaled(kDesignedPanel.height(), s));

  ChannelPanelPlace place;
  place.Panel = QRect(
      QPoint(slotLeft + (slotWidth - panel.width()) / 2, slotTop + (slotHeight - panel.height()) / 2), panel);
  const int barHeight = Scaled(kDesignedBarHeight, s);
  const int barTop = panel.height() - kInset - barHeight;
  place.Bar = QRect(kInset, barTop, panel.width() - 2 * kInset, barHeight);
  place.Meter = QRect(kInset, kInset, panel.width() - 2 * kInset, barTop - kBarGap - kInset);
  place.Scale = s;
  return place;
}
