#include "TimePage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <sstream>

#include "ChannelPen.h"
#include "ChannelTable.h"
#include "CurveCursor.h"
#include "Diagram.h"
#include "DiagramCursor.h"
#include "DiagramYZoom.h"
#include "DiagramZoom.h"
#include "MeasurementsTable.h"
#include "PageTools.h"
#include "PeriodOf.h"
#include "Profile.h"
#include "RangeStatistics.h"
#include "TimeRecordText.h"
#include "TimeRecording.h"
#include "TimeTables.h"
#include "UnitAxis.h"

namespace {

constexpr int kDefaultRow = 3;  // "10 Sekunden", which the diagram's own axis settings match
constexpr int kChannelBoxLeft[ChannelCount] = {232, 280, 328, 376, 432, 480, 528, 572};
// The pen of every time curve, the same for all eight channels, unless each has its own.
constexpr TColor kTimeLineColor = clLime;
// Where the choice of colours per channel is kept.
const QString kViewSection = QStringLiteral("Ansicht");
const QString kChannelColoursKey = QStringLiteral("FarbenJeKanal");

}  // namespace

TimePage::TimePage(TimeRecording& recording, ChannelTable& channels, QWidget* parent)
    : WindowPage(parent), recording_(recording), channels_(channels), rows_(recording) {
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

  // A box for each of the box's inputs; ticking it draws the channel.
  for (const Channel& channel : channels_.Inputs()) {
    const int number = channel.number;
    auto* box = new QCheckBox(tr("Ch&%1").arg(number), toolPanel_);
    box->setObjectName(QStringLiteral("channelBox%1").arg(number));
    box->setGeometry(kChannelBoxLeft[channel.input], 8, 41, 17);
    box->setChecked(channel.shown);
    connect(box, &QCheckBox::toggled, this, [this, number](bool on) { channels_.SetShown(number, on); });
    channelBoxes_[channel.input] = box;
  }

  diagram_ = MakeRecordingDiagram("timeDiagram", this);
  diagram_->setColorPoint(clMaroon);
  diagram_->setColorLine(clTeal);
  diagram_->setCaptionX(tr("t in s"));
  diagram_->setCaptionY(tr("U in V"));
  diagram_->setXmax(10);
  view_ = std::make_unique<CurveView>(*diagram_, CurveDrawing::Steps);
  view_->SetRows(&rows_);
  diagram_->OnPainted = [this](QObject*) {
    view_->Draw();
    Measure();
  };
  LayOutRecordingPage(this, toolPanel_, diagram_);
  measurements_ = new MeasurementsTable(*this, [this] { Measure(); });
  measureTimer_ = new QTimer(this);
  measureTimer_->setSingleShot(true);
  measureTimer_->setInterval(200);
  connect(measureTimer_, &QTimer::timeout, this, &TimePage::Measure);

  zoom_ = new DiagramZoom(*diagram_);
  cursorSource_ =
      std::make_unique<CurveCursorSource>(*view_, [this](std::size_t row) { return CursorTexts(row); });
  cursor_ = std::make_unique<DiagramCursor>(*diagram_, *cursorSource_);
  // A cursor stepped out of a zoomed view takes the view along.
  connect(cursor_.get(), &DiagramCursor::Stepped, this,
          [this](int index) { zoom_->Reveal(rows_.XOf(static_cast<std::size_t>(index))); });

  coloursAction_ = new QAction(tr("Farben je Kanal"), this);
  coloursAction_->setCheckable(true);
  connect(coloursAction_, &QAction::toggled, this, [this](bool on) {
    ShowChannelColours(on);
    WriteSettingsValue(kViewSection, kChannelColoursKey, QString::number(on ? 1 : 0), kSettingsFileName);
  });
  // The Y axis zoomed, moved and fitted to the curves shown by the user (DiagramYZoom.h); Home
  // shows the whole recording on the described axes again.
  yZoom_ = new DiagramYZoom(*diagram_,
                            {.ShowWhole =
                                 [this] {
                                   zoom_->ShowWhole();
                                   diagram_->ShowWholeYRange();
                                 },
                             .Fit = [this] { FitToData(); },
                             .Zoom = nullptr,
                             .Pan = nullptr},
                            tr("Ganze Aufzeichnung"), tr("Die ganze Aufzeichnung, die Y-Achse wie anfangs"),
                            QStringLiteral("wholeRecordingAction"));
  wholeAction_ = yZoom_->WholeAction();

  connect(&channels_, &ChannelTable::ShownChanged, this, &TimePage::ShownChannelsChanged);
  connect(&channels_, &ChannelTable::Changed, this, [this] {
    UpdateCurves();
    UpdateLegend();
    ShowYAxis();
    diagram_->Invalidate();
  });

  connect(&recording_, &Recording::Cleared, diagram_, &TDiagram::Invalidate);
  connect(&recording_, &Recording::Started, this, [this] {
    // A view zoomed into the last recording would show none of the new one until it got there.
    zoom_->ShowWhole();
    ShowRunning(true);
  });
  connect(&recording_, &Recording::Ended, this, [this] { ShowRunning(false); });
  connect(&recording_, &Recording::SampleStored, this, &TimePage::SampleStored);
}

TimePage::~TimePage() = default;

void TimePage::SetUp() {
  durationList_->setCurrentIndex(kDefaultRow);
  std::ostringstream toldBefore;  // the main window said what is wrong with the file, just before
  const bool colours =
      ReadSettingsInt(kViewSection, kChannelColoursKey, 0, kSettingsFileName, toldBefore) != 0;
  const QSignalBlocker quiet(coloursAction_);  // read, not chosen: nothing to write back
  coloursAction_->setChecked(colours);
  ShowChannelColours(colours);
}

void TimePage::AddViewEntries(QMenu& menu) {
  menu.addSeparator();
  menu.addAction(coloursAction_);
  yZoom_->AddEntries(menu);
  menu.addAction(measurements_->ShowAction());
}

void TimePage::ShowChannelColours(bool shown) {
  if (shown == channelColours_) return;
  channelColours_ = shown;
  UpdateCurves();
  UpdateLegend();
  diagram_->Invalidate();
}

TColor TimePage::CurveColour(const Channel& channel) const {
  return channelColours_ ? ChannelPen(channel.colour) : kTimeLineColor;
}

void TimePage::UpdateLegend() {
  std::vector<LegendEntry> legend;
  if (channelColours_)
    for (const Channel& channel : channels_.Inputs()) {
      if (!channel.shown) continue;
      const QString name =
          channel.HasUnit() ? tr("%1 in %2").arg(channel.Name(), channel.Unit()) : channel.Name();
      legend.push_back({name, CurveColour(channel)});
    }
  diagram_->setLegend(std::move(legend));
}

void TimePage::UpdateCurves() {
  std::vector<Curve> curves;
  for (const Channel& channel : channels_.Inputs()) {
    if (!channel.shown) continue;
    Curve& curve = curves.emplace_back();
    curve.Channel = static_cast<std::size_t>(channel.input);
    curve.Colour = CurveColour(channel);
    // The one on the unit's axis in its unit, at volts * factor + offset as the channel gives it.
    if (channel.number == unitAxisChannel_ && channel.HasUnit()) {
      curve.Scale = channel.factor;
      curve.Offset = channel.offset;
    }
  }
  view_->SetCurves(std::move(curves));
}

std::vector<LegendEntry> TimePage::CursorTexts(std::size_t row) const {
  const TChannelValues values = recording_.ValuesAt(static_cast<int>(row));
  const QLocale locale;
  std::vector<LegendEntry> texts;
  texts.push_back({tr("t = %1 s").arg(locale.toString(rows_.XOf(row), 'f', 3)), diagram_->ColorText()});
  for (const Channel& shown : channels_.Inputs()) {
    if (!shown.shown) continue;
    const double volts = shown.Volts(values);
    // A channel with a unit reads in it, the volts beside.
    const QString text =
        shown.HasUnit()
            ? tr("%1 = %2 (%3 V)").arg(shown.Name(), shown.Text(volts), locale.toString(volts, 'f', 3))
            : tr("%1 = %2 V").arg(shown.Name(), locale.toString(volts, 'f', 3));
    texts.push_back({text, channelColours_ ? CurveColour(shown) : diagram_->ColorText()});
  }
  return texts;
}

void TimePage::ShowYAxis() {
  const Channel* alone = nullptr;
  int shown = 0;
  for (const Channel& channel : channels_.Inputs())
    if (channel.shown && shown++ == 0) alone = &channel;
  const int axisChannel = shown == 1 && alone->HasUnit() ? alone->number : 0;
  if (axisChannel == unitAxisChannel_ && axisChannel == 0) return;  // the described axis stays untouched
  // A range the user chose for another channel means nothing on this axis (nor for another
  // conversion of this one: the limits change, which shows the axis whole).
  if (axisChannel != unitAxisChannel_) diagram_->ShowWholeYRange();
  unitAxisChannel_ = axisChannel;
  UpdateCurves();
  // The described axis, 0 to 4 V, in the channel's unit (UnitAxis), its round steps with the
  // decimals they need.
  UnitAxisRange axis{0, 4, 0};
  QString caption = tr("U in V");
  if (axisChannel != 0) {
    axis = UnitAxis(*alone);
    caption = tr("%1 in %2").arg(alone->Name(), alone->Unit());
  }
  diagram_->setCaptionY(caption);
  diagram_->setLabelsFollowStep(axisChannel != 0);
  // Each write repaints; the lower end first where it rises past the old upper one.
  if (axis.Low >= diagram_->Ymax()) {
    diagram_->setYmax(axis.High);
    diagram_->setYmin(axis.Low);
  } else {
    diagram_->setYmin(axis.Low);
    diagram_->setYmax(axis.High);
  }
  diagram_->setYdiv(axis.Step);
}

void TimePage::Activated() {
  ShownChannelsChanged();
}

void TimePage::ShownChannelsChanged() {
  for (const Channel& channel : channels_.Inputs()) {
    QCheckBox* box = channelBoxes_[channel.input];
    const QSignalBlocker quiet(box);
    box->setChecked(channel.shown);
  }
  UpdateCurves();
  UpdateLegend();
  ShowYAxis();
  diagram_->Invalidate();  // the next repaint draws the recording with the new selection
}

void TimePage::StartStopClicked() {
  ShownChannelsChanged();
  if (recording_.Running())
    recording_.Stop();
  else
    recording_.Start(durationList_->currentIndex());
}

// Running: the duration stays as it is. Ended: the curves drawn so far stay on screen.
void TimePage::ShowRunning(bool running) {
  startStopButton_->setText(running ? StopCaption() : StartCaption());
  durationList_->setEnabled(!running);
}

void TimePage::SampleStored(int index) {
  if (measurements_->isVisible() && !measureTimer_->isActive()) measureTimer_->start();
  if (index == 0) return;
  const auto row = static_cast<std::size_t>(index);
  // A zoomed view that showed the recording's end follows it; its repaint draws the new step.
  if (zoom_->FollowEnd(rows_.XOf(row - 1), rows_.XOf(row))) return;
  view_->DrawStep(row);
}

void TimePage::Measure() {
  if (!measurements_->isVisible()) return;
  const SampleStore& store = recording_.Samples();
  const std::vector<std::size_t> bounds = ColumnRows(rows_, diagram_->ShownXmin(), diagram_->ShownXmax(), 1);
  const std::size_t first = bounds.front(), last = bounds.back();
  std::vector<MeasuredChannel> measured;
  for (const Channel& channel : channels_.Inputs()) {
    if (!channel.shown) continue;
    const auto column = static_cast<std::size_t>(channel.input);
    const RangeStatistics volts = StatisticsOf(store, column, first, last);
    measured.push_back(
        {.name = channel.Name(),
         .unit = channel.Unit(),
         .decimals = channel.Decimals(),
         .statistics = channel.HasUnit() ? Converted(volts, channel.factor, channel.offset) : volts,
         .period = PeriodOf(store, column, first, last)});
  }
  measurements_->Show(measured);
}

void TimePage::FitToData() {
  // The drawn channels' values in the shown part of the recording, as the curves plot them.
  if (const auto range = view_->ValueRange(diagram_->ShownXmin(), diagram_->ShownXmax()))
    yZoom_->FitTo(range->first, range->second);
}

void TimePage::DurationPicked() {
  // Each write that changes the axis repaints at once, and the repaint redraws the recording.
  const int row = durationList_->currentIndex();
  diagram_->setXmax(DurationTable[row] / 1000);
  diagram_->setXdiv(TimeDivisionTable[row]);
}

void TimePage::CopyClicked() {
  CopyText(TimeRecordText(recording_.Samples()));
  emit TextCopied();
}
