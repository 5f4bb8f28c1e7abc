#include "OverviewPage.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "AnalogMeter.h"
#include "AtomAnimator.h"
#include "TCanvas.h"
#include "TProgressBar.h"

namespace {

struct ChannelPlace {
  int left, top;
};

// The channel panels inside the group box, channel 1 first.
constexpr ChannelPlace kChannelPlaces[ChannelCount] = {
    {8, 20}, {156, 20}, {320, 20}, {468, 20}, {8, 168}, {156, 168}, {320, 168}, {468, 168},
};

QLabel* MakeTitle(QWidget* page) {
  auto* title = new QLabel(QStringLiteral("Morlu8/12 USB"), page);
  title->setObjectName(QStringLiteral("title"));
  title->setGeometry(56, 8, 327, 55);
  TFont titleFont;
  titleFont.Name = QStringLiteral("Arial");
  titleFont.Size = 36;  // 48 pixels
  titleFont.Bold = true;
  titleFont.Italic = true;
  // The stand-in face can run wider than the classic one: shrink it until the title fits its place.
  QFont font = titleFont.ToQFont();
  while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(title->text()) > title->width())
    font.setPixelSize(font.pixelSize() - 1);
  title->setFont(font);
  QPalette palette = title->palette();
  palette.setColor(QPalette::WindowText, ToQColor(clActiveCaption));
  title->setPalette(palette);
  return title;
}

}  // namespace

OverviewPage::OverviewPage(QWidget* parent) : WindowPage(parent) {
  setObjectName(QStringLiteral("overviewPage"));
  Title = MakeTitle(this);

  Atom = new TAtomAnimator(this);
  Atom->setObjectName(QStringLiteral("atom"));
  Atom->setGeometry(8, 24, 34, 24);

  VersionLabel = new QLabel(QStringLiteral("Version 1.1"), this);
  VersionLabel->setObjectName(QStringLiteral("versionLabel"));
  VersionLabel->setGeometry(400, 40, 53, 13);

  InputsBox = new QGroupBox(QStringLiteral("Eingänge"), this);
  InputsBox->setObjectName(QStringLiteral("inputsBox"));
  InputsBox->setGeometry(4, 88, 621, 317);

  for (int channel = 0; channel < ChannelCount; ++channel) {
    const ChannelPlace& place = kChannelPlaces[channel];
    auto* panel = new QFrame(InputsBox);
    panel->setObjectName(QStringLiteral("channelPanel%1").arg(channel + 1));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setGeometry(place.left, place.top, 145, 129);
    ChannelPanels[channel] = panel;

    auto* meter = new AnalogMeter(panel);
    meter->setObjectName(QStringLiteral("meter%1").arg(channel + 1));
    meter->SetBounds(4, 4, 137, 105);
    meter->setBKColor(clWindow);
    meter->setBBColor(clInactiveCaption);
    meter->setNeedleColor(clBlack);
    meter->setValue(0);
    meter->setMax(FullScaleCount);
    meter->setMinor(1);
    meter->setScale(QStringLiteral("0;1;2;3;4"));
    meter->setCaption(QStringLiteral("CH%1 in Volt").arg(channel + 1));
    Meters[channel] = meter;

    auto* bar = new TProgressBar(panel);
    bar->setObjectName(QStringLiteral("bar%1").arg(channel + 1));
    bar->setGeometry(4, 112, 137, 13);
    bar->setRange(0, FullScaleCount);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setAccessibleName(QStringLiteral("CH%1").arg(channel + 1));
    Bars[channel] = bar;
  }
}

void OverviewPage::ShowReadings(const TChannelValues& values) {
  for (int channel = 0; channel < ChannelCount; ++channel) {
    Meters[channel]->setValue(values[channel]);
    // A bar ignores values outside its range; the nearest end is what it can show.
    Bars[channel]->SetPosition(std::clamp(values[channel], 0, FullScaleCount));
  }
}

void OverviewPage::SetBoxPresent(bool present) {
  Atom->setAnimate(present);
}
