/*
 * Creates the page's widgets once, in the constructor; afterwards they are only moved and given
 * new values. LayOutInputs places the input box, panels, meters and bars for a page size: the
 * constructor calls it with the designed size, resizeEvent with each new one. ShowReadings and
 * SetBoxPresent leave the layout alone. The per-channel arrays filled in the constructor are what
 * the later calls work on.
 */
#include "OverviewPage.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QResizeEvent>
#include <algorithm>

#include "AnalogMeter.h"
#include "AtomAnimator.h"
#include "CachedProgressBar.h"
#include "OverviewLayout.h"
#include "TCanvas.h"

namespace {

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
  // Qt gives -1 as the pixel size of a font sized in points, so the loop acts only on one sized in
  // pixels. The floor of 8 ends it even for a text that never fits.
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

  inputsBox_ = new QGroupBox(tr("Eingänge"), this);
  inputsBox_->setObjectName(QStringLiteral("inputsBox"));

  // The arrays count channels from 0, object names and captions from 1: channel 0 is
  // channelPanel1, meter1, bar1 and CH1.
  for (int channel = 0; channel < ChannelCount; ++channel) {
    auto* panel = new QFrame(inputsBox_);
    panel->setObjectName(QStringLiteral("channelPanel%1").arg(channel + 1));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panels_[channel] = panel;

    auto* meter = new AnalogMeter(panel);
    meter->setObjectName(QStringLiteral("meter%1").arg(channel + 1));
    meter->setBKColor(clWindow);
    meter->setBBColor(clInactiveCaption);
    meter->setNeedleColor(clBlack);
    meter->setValue(0);
    // Needle and bar run in raw counts up to FullScaleCount; only the printed scale is in volts,
    // so ShowReadings converts nothing.
    meter->setMax(FullScaleCount);
    meter->setMinor(1);
    meter->setScale(QStringLiteral("0;1;2;3;4"));
    meter->setCaption(tr("CH%1 in Volt").arg(channel + 1));
    meters_[channel] = meter;

    auto* bar = new CachedProgressBar(panel);
    bar->setObjectName(QStringLiteral("bar%1").arg(channel + 1));
    bar->setRange(0, FullScaleCount);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setAccessibleName(tr("CH%1").arg(channel + 1));
    bars_[channel] = bar;
  }
  // Must come after the loop, as it follows every pointer in the three arrays.
  LayOutInputs(kOverviewDesignedSize);
}

void OverviewPage::resizeEvent(QResizeEvent* event) {
  WindowPage::resizeEvent(event);
  LayOutInputs(event->size());
}

void OverviewPage::LayOutInputs(QSize page) {
  inputsBox_->setGeometry(InputsBoxPlace(page));
  for (int channel = 0; channel < ChannelCount; ++channel) {
    // The box's size is read after its setGeometry above, so the panels follow the new size and
    // not the previous one.
    const ChannelPanelPlace place = ChannelPlace(channel, inputsBox_->size());
    panels_[channel]->setGeometry(place.Panel);
    const QRect& m = place.Meter;
    meters_[channel]->SetBounds(m.left(), m.top(), m.width(), m.height());
    // Text grows with the panel but never goes below scale 1: 1.5 stays 1.5, 0.8 becomes 1.0.
    meters_[channel]->setTextScale(std::max(1.0, place.Scale));
    bars_[channel]->setGeometry(place.Bar);
  }
}

void OverviewPage::ShowReadings(const TChannelValues& values) {
  for (int channel = 0; channel < ChannelCount; ++channel) {
    // The meter gets the reading unclamped: -3 arrives as -3, while the bar gets 0.
    meters_[channel]->setValue(values[channel]);
    // A bar ignores values outside its range; the nearest end is what it can show.
    bars_[channel]->SetPosition(std::clamp(values[channel], 0, FullScaleCount));
  }
}

void OverviewPage::SetBoxPresent(bool present) {
  atom_->setAnimate(present);
}
