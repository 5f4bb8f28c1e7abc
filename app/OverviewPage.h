#pragma once
// The overview page: the title, the animated atom, and a needle meter and a bar for each channel.

#include <array>

#include "Readings.h"
#include "WindowPage.h"

class QFrame;
class QGroupBox;
class QLabel;
class AnalogMeter;
class TAtomAnimator;
class TProgressBar;

class OverviewPage : public WindowPage {
  Q_OBJECT

 public:
  explicit OverviewPage(QWidget* parent = nullptr);

  // The live view's step: reading n - 1 into the meter and then the bar of channel n, in channel order.
  void ShowReadings(const TChannelValues& values);
  // The atom moves while the box is there.
  void SetBoxPresent(bool present);

  QLabel* Title = nullptr;
  TAtomAnimator* Atom = nullptr;
  QLabel* VersionLabel = nullptr;
  QGroupBox* InputsBox = nullptr;
  std::array<QFrame*, ChannelCount> ChannelPanels{};
  std::array<AnalogMeter*, ChannelCount> Meters{};
  std::array<TProgressBar*, ChannelCount> Bars{};
};
