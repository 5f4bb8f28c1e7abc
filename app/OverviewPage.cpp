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
  const char* panel;
  int left, top;
};

// The channel panels inside the group box, channel 1 first.
constexpr ChannelPlace kChannelPlaces[ChannelCount] = {
    {"Panel1", 8, 20},  {"Panel4", 156, 20},  {"Panel5", 320, 20},   {"Panel6", 468, 20},
    {"Panel7", 8, 168}, {"Panel9", 156, 168}, {"Panel10", 320, 168}, {"Panel11", 468, 168},
};

QLabel* MakeTitle(QWidget* page) {
  auto* title = new QLabel(QStringLiteral("Morlu8/12 USB"), page);
  title->setObjectName(QStringLiteral("Label33"));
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
  setObjectName(QStringLiteral("TabSheet1"));
  Label33 = MakeTitle(this);

  atom = new TAtomAnimator(this);
  atom->setObjectName(QStringLiteral("atom"));
  atom->setGeometry(8, 24, 34, 24);

  Label1 = new QLabel(QStringLiteral("Version 1.1"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(400, 40, 53, 13);

  GroupBox6 = new QGroupBox(QStringLiteral("Eingänge"), this);
  GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
  GroupBox6->setGeometry(4, 88, 621, 317);

  for (int channel = 0; channel < ChannelCount; ++channel) {
    const ChannelPlace& place = kChannelPlaces[channel];
    auto* panel = new QFrame(GroupBox6);
    panel->setObjectName(QString::fromLatin1(place.panel));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setGeometry(place.left, place.top, 145, 129);
    Panels[channel] = panel;

    auto* meter = new AnalogMeter(panel);
    meter->setObjectName(QStringLiteral("Anal%1").arg(channel + 1));
    meter->SetBounds(4, 4, 137, 105);
    meter->setBKColor(clWindow);
    meter->setBBColor(clInactiveCaption);
    meter->setNeedleColor(clBlack);
    meter->setValue(0);
    meter->setMax(FullScaleCount);
    meter->setMinor(1);
    meter->setScale(QStringLiteral("0;1;2;3;4"));
    meter->setCaption(QStringLiteral("CH%1 in Volt").arg(channel + 1));
    Anals[channel] = meter;

    auto* bar = new TProgressBar(panel);
    bar->setObjectName(QStringLiteral("ProgressBar%1").arg(channel + 1));
    bar->setGeometry(4, 112, 137, 13);
    bar->setRange(0, FullScaleCount);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setAccessibleName(QStringLiteral("CH%1").arg(channel + 1));
    ProgressBars[channel] = bar;
  }
}

void OverviewPage::ShowReadings(const TChannelValues& values) {
  for (int channel = 0; channel < ChannelCount; ++channel) {
    Anals[channel]->setValue(values[channel]);
    // A bar ignores values outside its range; the nearest end is what it can show.
    ProgressBars[channel]->SetPosition(std::clamp(values[channel], 0, FullScaleCount));
  }
}

void OverviewPage::SetBoxPresent(bool present) {
  atom->setAnimate(present);
}
