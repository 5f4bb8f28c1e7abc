#pragma once
// The overview page: the title, the animated atom, and a needle meter and a bar for each channel.
// The meters and bars stand at their designed places at the designed size and grow with the page
// beyond it (OverviewLayout).

#include <array>

#include "Readings.h"
#include "WindowPage.h"

class AnalogMeter;
class QFrame;
class QGroupBox;
class TAtomAnimator;
class CachedProgressBar;

class OverviewPage : public WindowPage {
  Q_OBJECT

 public:
  explicit OverviewPage(QWidget* parent = nullptr);

  // The live view's step: reading n - 1 into the meter and then the bar of channel n, in channel order.
  void ShowReadings(const TChannelValues& values);
  // The atom moves while the box is there.
  void SetBoxPresent(bool present);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOutInputs(QSize page);

  TAtomAnimator* atom_ = nullptr;
  QGroupBox* inputsBox_ = nullptr;
  std::array<QFrame*, ChannelCount> panels_{};
  std::array<AnalogMeter*, ChannelCount> meters_{};
  std::array<CachedProgressBar*, ChannelCount> bars_{};
};
