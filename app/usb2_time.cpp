// The time page of the main window: recording all eight channels over a chosen duration, drawing
// the ticked channels as the recording grows, and copying the recording as text.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Diagram.h"
#include "PageTools.h"
#include "TTimer.h"
#include "TimeRecordText.h"
#include "TimeTables.h"
#include "usb2.h"

namespace {

constexpr int kTimePageIndex = 1;
constexpr int kDefaultRow = 3;  // "10 Sekunden", which the diagram's own axis settings match
constexpr int kChannelBoxLeft[TForm1::ChannelCount] = {232, 280, 328, 376, 432, 480, 528, 572};

}  // namespace

void TForm1::BuildTimePage() {
  // The tool panel along the top, the diagram filling the rest of the page.
  auto* page = new QVBoxLayout(TabSheet2);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  Panel3 = MakeToolPanel("Panel3", TabSheet2);
  page->addWidget(Panel3);

  YTBUTTON = MakeStartStopButton("YTBUTTON", QStringLiteral("Start/Stop der Messung"), Panel3, TabSheet2);
  connect(YTBUTTON, &QPushButton::clicked, this, [this] { YTBUTTONClick(YTBUTTON); });

  SpeedButton1 = MakeCopyButton("SpeedButton1", Panel3);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });

  timeyt = new QComboBox(Panel3);
  timeyt->setObjectName(QStringLiteral("timeyt"));
  for (const char* name : TimeDurationNames) timeyt->addItem(QString::fromLatin1(name));
  timeyt->setGeometry(108, 7, 114, timeyt->sizeHint().height());
  timeyt->setToolTip(QStringLiteral("Messdauer"));
  // Only the user's choice counts as a change; selecting a row from code raises nothing.
  connect(timeyt, &QComboBox::activated, this, [this] { timeytChange(timeyt); });

  for (int channel = 0; channel < ChannelCount; ++channel) {
    auto* box = new QCheckBox(QStringLiteral("Ch&%1").arg(channel + 1), Panel3);
    box->setObjectName(QStringLiteral("CH%1").arg(channel + 1));
    box->setGeometry(kChannelBoxLeft[channel], 8, 41, 17);
    box->setChecked(true);
    connect(box, &QCheckBox::clicked, this, [this, box] { CH1Click(box); });
    ChannelBoxes[channel] = box;
  }

  ytdiagram = new TDiagram(TabSheet2);
  ytdiagram->setObjectName(QStringLiteral("ytdiagram"));
  ytdiagram->setColor(0x004000);
  ytdiagram->setColorGrid(clGray);
  ytdiagram->setColorText(clSilver);
  ytdiagram->setColorPoint(clMaroon);
  ytdiagram->setColorLine(clTeal);
  ytdiagram->setSample(false);
  ytdiagram->setCaptionX(QStringLiteral("t in s"));
  ytdiagram->setCaptionY(QStringLiteral("U in V"));
  ytdiagram->setCaption(QStringLiteral("Titel"));
  ytdiagram->setXmax(10);
  ytdiagram->setYmax(4);
  ytdiagram->OnPainted = [this](QObject* sender) { ytdiagramPainted(sender); };
  page->addWidget(ytdiagram, 1);

  yttimer = new TTimer(this, 1000, false);
  yttimer->setObjectName(QStringLiteral("yttimer"));
  yttimer->OnTimer = [this](QObject* sender) { yttimerTimer(sender); };
}

void TForm1::TimePageSetUp() {
  timeyt->setCurrentIndex(kDefaultRow);
  TimeRecords = std::make_unique<TTimeRecord[]>(TimeRecordCapacity);  // zero-filled
}

void TForm1::TimePageActivate() {
  if (PageControl1->currentIndex() == kTimePageIndex) CH1Click(PageControl1);
}

void TForm1::TimePageRelease() {
  yttimer->setEnabled(false);  // no tick may reach the buffer once it is gone
  TimeRecords.reset();
  TimeCount = 0;
}

std::uint32_t TForm1::Stopwatch(bool running) {
  const std::uint32_t now = StopwatchClock();
  if (!running) {
    StopwatchStart = now;
    return 0;
  }
  return now - StopwatchStart;  // modulo 2^32
}

void TForm1::CH1Click(QObject*) {
  ChannelMask = 0;
  for (int channel = 0; channel < ChannelCount; ++channel)
    if (ChannelBoxes[channel]->isChecked()) ChannelMask += 1 << channel;
  ytdiagram->Invalidate();  // the next repaint draws the recording with the new selection
}

void TForm1::YTBUTTONClick(QObject* sender) {
  CH1Click(sender);
  const int row = timeyt->currentIndex();
  if (YTBUTTON->text() != StartCaption) {
    yttimer->setEnabled(false);
    timeyt->setEnabled(true);
    YTBUTTON->setText(StartCaption);
    return;
  }
  YTBUTTON->setText(StopCaption);
  TimeCount = 0;
  TimeSampleCount = SampleCountTable[row];
  TimeDuration = DurationTable[row];
  TimeInterval = TimeDuration / TimeSampleCount;
  ytdiagram->Invalidate();
  yttimer->setInterval(TimeInterval);
  timeyt->setEnabled(false);
  yttimer->setEnabled(true);  // the first sample comes one interval from now
}

void TForm1::yttimerTimer(QObject*) {
  TChannelValues values{};
  ReadChannels(values);
  if (TimeCount == 0) Stopwatch(false);  // the recording's time runs from its first sample
  const std::uint32_t stamp = Stopwatch(true);
  // Full, or its time is up: the clock is read afresh for the latter.
  if (TimeCount >= TimeSampleCount || Stopwatch(true) >= static_cast<std::uint32_t>(TimeDuration)) {
    EndTimeRecording();
    return;
  }
  TTimeRecord& record = TimeRecords[TimeCount];
  record.Values = values;
  record.Elapsed = stamp;
  if (TimeCount > 0) DrawTimeStep(TimeRecords[TimeCount - 1], record);
  ++TimeCount;
}

// The curves drawn so far stay on screen; nothing of the ending tick is kept.
void TForm1::EndTimeRecording() {
  yttimer->setEnabled(false);
  YTBUTTON->setText(StartCaption);
  timeyt->setEnabled(true);
}

void TForm1::DrawTimeStep(const TTimeRecord& from, const TTimeRecord& to) {
  for (int channel = 0; channel < ChannelCount; ++channel) {
    if (!(ChannelMask & (1 << channel))) continue;
    ytdiagram->setColorLine(TimeLineColor);
    ytdiagram->DrawLine(from.Elapsed / 1000.0, from.Values[channel] / 1000.0, to.Elapsed / 1000.0,
                        to.Values[channel] / 1000.0);
  }
}

void TForm1::ytdiagramPainted(QObject*) {
  for (int i = 1; i < TimeCount; ++i) DrawTimeStep(TimeRecords[i - 1], TimeRecords[i]);
}

void TForm1::timeytChange(QObject*) {
  // Each write that changes the axis repaints at once, and the repaint redraws the recording.
  const int row = timeyt->currentIndex();
  ytdiagram->setXmax(DurationTable[row] / 1000);
  ytdiagram->setXdiv(TimeDivisionTable[row]);
}

void TForm1::SpeedButton1Click(QObject*) {
  QGuiApplication::clipboard()->setText(TimeRecordText({TimeRecords.get(), std::size_t(TimeCount)}));
}
