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
  MakeTitle(this);

  atom_ = new TAtomAnimator(this);
  atom_->setObjectName(QStringLiteral("atom"));
  atom_->setGeometry(8, 24, 34, 24);

  auto* versionLabel = new QLabel(tr("Version 1.1"), this);
  versionLabel->setObjectName(QStringLiteral("versionLabel"));
  versionLabel->setGeometry(400, 40, 53, 13);
  // The stand-in face runs wider than the classic one: the label grows to the right, where nothing
  // stands, rather than cut off its last digit.
  versionLabel->resize(std::max(versionLabel->width(), versionLabel->sizeHint().width()),
                       versionLabel->height());

  auto* inputsBox = new QGroupBox(tr("Eingänge"), this);
  inputsBox->setObjectName(QStringLiteral("inputsBox"));
  inputsBox->setGeometry(4, 88, 621, 317);

  for (int channel = 0; channel < ChannelCount; ++channel) {
    const ChannelPlace& place = kChannelPlaces[channel];
    auto* panel = new QFrame(inputsBox);
    panel->setObjectName(QStringLiteral("channelPanel%1").arg(channel + 1));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setGeometry(place.left, place.top, 145, 129);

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
    meter->setCaption(tr("CH%1 in Volt").arg(channel + 1));
    meters_[channel] = meter;

    auto* bar = new TProgressBar(panel);
    bar->setObjectName(QStringLiteral("bar%1").arg(channel + 1));
    bar->setGeometry(4, 112, 137, 13);
    bar->setRange(0, FullScaleCount);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setAccessibleName(tr("CH%1").arg(channel + 1));
    bars_[channel] = bar;
  }
}

void OverviewPage::ShowReadings(const TChannelValues& values) {
  for (int channel = 0; channel < ChannelCount; ++channel) {
    meters_[channel]->setValue(values[channel]);
    // A bar ignores values outside its range; the nearest end is what it can show.
    bars_[channel]->SetPosition(std::clamp(values[channel], 0, FullScaleCount));
  }
}

void OverviewPage::SetBoxPresent(bool present) {
  atom_->setAnimate(present);
}
