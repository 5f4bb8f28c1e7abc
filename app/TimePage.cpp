#include "TimePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>

#include "Diagram.h"
#include "PageTools.h"
#include "TimeRecordText.h"
#include "TimeRecording.h"
#include "TimeTables.h"

namespace {

constexpr int kDefaultRow = 3;  // "10 Sekunden", which the diagram's own axis settings match
constexpr int kChannelBoxLeft[ChannelCount] = {232, 280, 328, 376, 432, 480, 528, 572};
// The pen of every time curve, the same for all eight channels.
constexpr TColor kTimeLineColor = clLime;

}  // namespace

TimePage::TimePage(TimeRecording& recording, Acquisition& acquisition, QWidget* parent)
    : WindowPage(parent), recording_(recording), pace_(acquisition.TimePace()) {
  setObjectName(QStringLiteral("timePage"));
  toolPanel_ = MakeToolPanel("toolPanel", this);

  startStopButton_ = MakeStartStopButton("startStopButton", tr("Start/Stop der Messung"), toolPanel_);
  connect(startStopButton_, &QPushButton::clicked, this, &TimePage::StartStopClicked);

  copyButton_ = MakeCopyButton("copyButton", toolPanel_);
  connect(copyButton_, &QToolButton::clicked, this, &TimePage::CopyClicked);

  durationList_ = new QComboBox(toolPanel_);
  durationList_->setObjectName(QStringLiteral("durationList"));
  for (const char* name : TimeDurationNames) durationList_->addItem(tr(name));
  durationList_->setGeometry(108, 7, 114, durationList_->sizeHint().height());
  durationList_->setToolTip(tr("Messdauer"));
  // Only the user's choice counts as a change; selecting a row from code raises nothing.
  connect(durationList_, &QComboBox::activated, this, &TimePage::DurationPicked);

  for (int channel = 0; channel < ChannelCount; ++channel) {
    auto* box = new QCheckBox(tr("Ch&%1").arg(channel + 1), toolPanel_);
    box->setObjectName(QStringLiteral("channelBox%1").arg(channel + 1));
    box->setGeometry(kChannelBoxLeft[channel], 8, 41, 17);
    box->setChecked(true);
    connect(box, &QCheckBox::clicked, this, &TimePage::ChannelsTicked);
    channelBoxes_[channel] = box;
  }

  diagram_ = MakeRecordingDiagram("timeDiagram", this);
  diagram_->setColorPoint(clMaroon);
  diagram_->setColorLine(clTeal);
  diagram_->setCaptionX(tr("t in s"));
  diagram_->setCaptionY(tr("U in V"));
  diagram_->setXmax(10);
  diagram_->OnPainted = [this](QObject*) { DiagramPainted(); };
  LayOutRecordingPage(this, toolPanel_, diagram_);

  connect(&acquisition, &Acquisition::TimeReading, this, &TimePage::ReadingTaken);

  connect(&recording_, &Recording::Cleared, diagram_, &TDiagram::Invalidate);
  connect(&recording_, &Recording::Started, this, [this] { ShowRunning(true); });
  connect(&recording_, &Recording::Ended, this, [this] { ShowRunning(false); });
  connect(&recording_, &Recording::SampleStored, this, &TimePage::SampleStored);
}

void TimePage::SetUp() {
  durationList_->setCurrentIndex(kDefaultRow);
}

void TimePage::Activated() {
  ChannelsTicked();
}

void TimePage::Release() {
  pace_.setEnabled(false);  // no reading may reach the recording once the window goes
}

void TimePage::ChannelsTicked() {
  channelMask_ = 0;
  for (int channel = 0; channel < ChannelCount; ++channel)
    if (channelBoxes_[channel]->isChecked()) channelMask_ += 1 << channel;
  diagram_->Invalidate();  // the next repaint draws the recording with the new selection
}

void TimePage::StartStopClicked() {
  ChannelsTicked();
  if (recording_.Running())
    recording_.Stop();
  else
    recording_.Start(durationList_->currentIndex());
}

// Running: the pace reads at the recording's interval, the first sample one interval from
// now, and the duration stays as it is. Ended: the curves drawn so far stay on screen.
void TimePage::ShowRunning(bool running) {
  if (running) {
    startStopButton_->setText(StopCaption());
    pace_.setInterval(recording_.Interval());
    durationList_->setEnabled(false);
    pace_.setEnabled(true);
  } else {
    pace_.setEnabled(false);
    durationList_->setEnabled(true);
    startStopButton_->setText(StartCaption());
  }
}

void TimePage::ReadingTaken(const ChannelReading& reading) {
  if (reading)
    recording_.Take(*reading);
  else
    recording_.Miss();
}

void TimePage::SampleStored(int index) {
  if (index > 0) DrawTimeStep(recording_.At(index - 1), recording_.At(index));
}

void TimePage::DrawTimeStep(const TTimeRecord& from, const TTimeRecord& to) {
  for (int channel = 0; channel < ChannelCount; ++channel) {
    if (!(channelMask_ & (1 << channel))) continue;
    diagram_->setColorLine(kTimeLineColor);
    diagram_->DrawLine(from.Elapsed / 1000.0, CountsToVolts(from.Values[channel]), to.Elapsed / 1000.0,
                       CountsToVolts(to.Values[channel]));
  }
}

void TimePage::DiagramPainted() {
  const auto records = recording_.Records();
  for (std::size_t i = 1; i < records.size(); ++i) DrawTimeStep(records[i - 1], records[i]);
}

void TimePage::DurationPicked() {
  // Each write that changes the axis repaints at once, and the repaint redraws the recording.
  const int row = durationList_->currentIndex();
  diagram_->setXmax(DurationTable[row] / 1000);
  diagram_->setXdiv(TimeDivisionTable[row]);
}

void TimePage::CopyClicked() {
  CopyText(TimeRecordText(recording_.Records()));
  emit TextCopied();
}
