#include "TimePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>

#include "Diagram.h"
#include "PageTools.h"
#include "TTimer.h"
#include "TimeRecordText.h"
#include "TimeTables.h"
#include "usbhard.h"

namespace {

constexpr int kDefaultRow = 3;  // "10 Sekunden", which the diagram's own axis settings match
constexpr int kChannelBoxLeft[ChannelCount] = {232, 280, 328, 376, 432, 480, 528, 572};

}  // namespace

TimePage::TimePage(QWidget* parent) : WindowPage(parent) {
  setObjectName(QStringLiteral("timePage"));
  Panel3 = MakeToolPanel("Panel3", this);

  YTBUTTON = MakeStartStopButton("YTBUTTON", QStringLiteral("Start/Stop der Messung"), Panel3);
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

  ytdiagram = MakeRecordingDiagram("ytdiagram", this);
  ytdiagram->setColorPoint(clMaroon);
  ytdiagram->setColorLine(clTeal);
  ytdiagram->setCaptionX(QStringLiteral("t in s"));
  ytdiagram->setCaptionY(QStringLiteral("U in V"));
  ytdiagram->setXmax(10);
  ytdiagram->OnPainted = [this](QObject* sender) { ytdiagramPainted(sender); };
  LayOutRecordingPage(this, Panel3, ytdiagram);

  yttimer = new TTimer(this, 1000, false);
  yttimer->setObjectName(QStringLiteral("yttimer"));
  yttimer->OnTimer = [this](QObject* sender) { yttimerTimer(sender); };
}

void TimePage::SetUp() {
  timeyt->setCurrentIndex(kDefaultRow);
  TimeRecords = std::make_unique<TTimeRecord[]>(TimeRecordCapacity);  // zero-filled
}

void TimePage::Activated() {
  CH1Click(this);
}

void TimePage::Release() {
  yttimer->setEnabled(false);  // no tick may reach the buffer once it is gone
  TimeRecords.reset();
  TimeCount = 0;
}

bool TimePage::Recording() const {
  return YTBUTTON->text() == StopCaption;
}

std::uint32_t TimePage::Stopwatch(bool running) {
  const std::uint32_t now = StopwatchClock();
  if (!running) {
    StopwatchStart = now;
    return 0;
  }
  return now - StopwatchStart;  // modulo 2^32
}

void TimePage::CH1Click(QObject*) {
  ChannelMask = 0;
  for (int channel = 0; channel < ChannelCount; ++channel)
    if (ChannelBoxes[channel]->isChecked()) ChannelMask += 1 << channel;
  ytdiagram->Invalidate();  // the next repaint draws the recording with the new selection
}

void TimePage::YTBUTTONClick(QObject* sender) {
  CH1Click(sender);
  const int row = timeyt->currentIndex();
  if (YTBUTTON->text() != StartCaption) {
    yttimer->setEnabled(false);
    timeyt->setEnabled(true);
    YTBUTTON->setText(StartCaption);
    emit RecordingStateChanged(false);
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
  emit RecordingStateChanged(true);
}

void TimePage::yttimerTimer(QObject*) {
  TChannelValues values{};
  ReadChannels(values);
  if (TimeCount == 0) {  // the recording's time runs from its first sample
    Stopwatch(false);
    FirstSampleUtc = WallClock();
  }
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
  emit SampleStored(TimeCount - 1);
}

// The curves drawn so far stay on screen; nothing of the ending tick is kept.
void TimePage::EndTimeRecording() {
  yttimer->setEnabled(false);
  YTBUTTON->setText(StartCaption);
  timeyt->setEnabled(true);
  emit RecordingStateChanged(false);
}

void TimePage::DrawTimeStep(const TTimeRecord& from, const TTimeRecord& to) {
  for (int channel = 0; channel < ChannelCount; ++channel) {
    if (!(ChannelMask & (1 << channel))) continue;
    ytdiagram->setColorLine(TimeLineColor);
    ytdiagram->DrawLine(from.Elapsed / 1000.0, CountsToVolts(from.Values[channel]), to.Elapsed / 1000.0,
                        CountsToVolts(to.Values[channel]));
  }
}

void TimePage::ytdiagramPainted(QObject*) {
  for (int i = 1; i < TimeCount; ++i) DrawTimeStep(TimeRecords[i - 1], TimeRecords[i]);
}

void TimePage::timeytChange(QObject*) {
  // Each write that changes the axis repaints at once, and the repaint redraws the recording.
  const int row = timeyt->currentIndex();
  ytdiagram->setXmax(DurationTable[row] / 1000);
  ytdiagram->setXdiv(TimeDivisionTable[row]);
}

void TimePage::SpeedButton1Click(QObject*) {
  CopyText(TimeRecordText(Records()));
  emit TextCopied();
}
