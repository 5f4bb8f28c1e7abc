#include "XyPage.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <utility>

#include "AxisRange.h"
#include "CachedProgressBar.h"
#include "ChannelTable.h"
#include "CurveCursor.h"
#include "Diagram.h"
#include "DiagramCursor.h"
#include "DiagramYZoom.h"
#include "FilledRectangle.h"
#include "PageTools.h"
#include "StepSlider.h"
#include "UnitAxis.h"
#include "XyRecordText.h"
#include "XyRecording.h"

namespace {

// The maximum of the point memory gauge from the first start on.
constexpr int kGaugeMaximum = 8192;
// Pen colour of the recorded curve.
constexpr TColor kLineColor = clLime;
// A repaint reads no count above 4094 (a point stored at 4095 is drawn there as it comes).
constexpr double kRepaintCeiling = CountsToVolts(4094);

QLabel* MakeLabel(const char* name, const QString& caption, int left, int top, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

StepSlider* MakeSlider(const char* name, int left, int max, int position, const QString& hint,
                       QWidget* parent) {
  auto* slider = new StepSlider(0, max, parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setGeometry(left, 0, 97, ToolPanelHeight);
  slider->setPosition(position);
  slider->setToolTip(hint);
  return slider;
}

// Each write repaints; the lower end first, unless it rises past the old upper one.
void SetAxis(const UnitAxisRange& axis, double oldMax, const std::function<void(double)>& setMin,
             const std::function<void(double)>& setMax, const std::function<void(double)>& setStep) {
  if (axis.Low >= oldMax) {
    setMax(axis.High);
    setMin(axis.Low);
  } else {
    setMin(axis.Low);
    setMax(axis.High);
  }
  setStep(axis.Step);
}

// Sets the pen to XOR for the cursor and back to copy on every way out, so that the next Paint
// never draws its grid in XOR.
class XorPen {
 public:
  explicit XorPen(TCanvas& canvas) : canvas_(canvas) { canvas_.Pen.Mode = pmXor; }
  ~XorPen() { canvas_.Pen.Mode = pmCopy; }
  XorPen(const XorPen&) = delete;
  XorPen& operator=(const XorPen&) = delete;

 private:
  TCanvas& canvas_;
};

}  // namespace

XyPage::XyPage(XyRecording& recording, const ChannelTable& channels, QWidget* parent)
    : WindowPage(parent), recording_(recording), channels_(channels), rows_(recording) {
  setObjectName(QStringLiteral("xyPage"));
  toolPanel_ = MakeToolPanel("toolPanel", this);

  recordingLamp_ = new FilledRectangle(toolPanel_);
  recordingLamp_->setObjectName(QStringLiteral("recordingLamp"));
  recordingLamp_->setGeometry(0, 4, 4, 25);
  recordingLamp_->setBrushColor(clBtnFace);
  recordingLamp_->setPenColor(clBtnFace);

  startStopButton_ = MakeStartStopButton("startStopButton", tr("Stat/Stop einer Messung"), toolPanel_);
  connect(startStopButton_, &QPushButton::clicked, this, &XyPage::StartStopClicked);

  copyButton_ = MakeCopyButton("copyButton", toolPanel_);
  connect(copyButton_, &QToolButton::clicked, this, &XyPage::CopyClicked);

  xLabel_ = MakeLabel("xLabel", tr("X:"), 120, 8, toolPanel_);
  xChannelSlider_ = MakeSlider("xChannelSlider", 132, ChannelCount - 1, recording_.ChannelX(),
                               tr("Kanal der X-Achse"), toolPanel_);
  connect(xChannelSlider_, &StepSlider::UserMoved, this,
          [this] { recording_.SetChannelX(xChannelSlider_->Position()); });
  yLabel_ = MakeLabel("yLabel", tr("Y:"), 236, 8, toolPanel_);
  yChannelSlider_ = MakeSlider("yChannelSlider", 248, ChannelCount - 1, recording_.ChannelY(),
                               tr("Kanal der Y-Achse"), toolPanel_);
  connect(yChannelSlider_, &StepSlider::UserMoved, this,
          [this] { recording_.SetChannelY(yChannelSlider_->Position()); });
  paceLabel_ = MakeLabel("paceLabel", tr("Speed:"), 348, 12, toolPanel_);
  paceSlider_ = MakeSlider("paceSlider", 384, static_cast<int>(XYTimeIntervals.size()) - 1,
                           recording_.Speed(), tr("Meßfolge: Langsam-Schnell"), toolPanel_);
  connect(paceSlider_, &StepSlider::UserMoved, this,
          [this] { recording_.SetSpeed(paceSlider_->Position()); });

  pointGauge_ = new CachedProgressBar(toolPanel_);
  pointGauge_->setObjectName(QStringLiteral("pointGauge"));
  pointGauge_->setGeometry(484, 12, 137, 13);
  pointGauge_->setRange(0, 100);
  pointGauge_->setValue(0);
  pointGauge_->setTextVisible(false);
  pointGauge_->setToolTip(tr("Meßpunktspeicher"));
  pointGauge_->setAccessibleName(pointGauge_->toolTip());

  // Each repainting write paints at once, so the diagram's scale holds its valid ranges before the
  // first tick draws with it.
  diagram_ = MakeRecordingDiagram("xyDiagram", this);
  diagram_->setColorPoint(0x80FFFF);
  diagram_->setColorLine(clGreen);
  diagram_->setCaptionX(AxisCaption(recording_.ChannelX()));
  diagram_->setCaptionY(AxisCaption(recording_.ChannelY()));
  diagram_->setXmax(4);
  view_ = std::make_unique<CurveView>(*diagram_, CurveDrawing::Steps);
  view_->SetRows(&rows_);
  UpdateCurve();
  diagram_->OnPainted = [this](QObject*) { DiagramPainted(); };
  // The rule the recording keeps for a view with a cursor: a repaint wipes it, and the next reading
  // counts as a change.
  connect(diagram_, &TDiagram::Painted, &recording_, &XyRecording::CursorWiped);
  LayOutRecordingPage(this, toolPanel_, diagram_);
  // The Y axis zoomed, moved and fitted by the user (DiagramYZoom.h); a fit takes the X axis to the
  // points too, and Home gives both back as described.
  yZoom_ = new DiagramYZoom(*diagram_,
                            {.ShowWhole =
                                 [this] {
                                   diagram_->ShowWholeXRange();
                                   diagram_->ShowWholeYRange();
                                 },
                             .Fit = [this] { FitToData(); },
                             .Zoom = nullptr,
                             .Pan = nullptr},
                            tr("Ganze Achsen"), tr("Beide Achsen wieder wie anfangs"),
                            QStringLiteral("wholeAxesAction"));
  cursorSource_ =
      std::make_unique<CurveCursorSource>(*view_, [this](std::size_t row) { return CursorTexts(row); });
  readingCursor_ = std::make_unique<DiagramCursor>(*diagram_, *cursorSource_);

  connect(&recording_, &Recording::Cleared, diagram_, &TDiagram::Invalidate);
  connect(&recording_, &Recording::Started, this, [this] { ShowRunning(true); });
  connect(&recording_, &Recording::Ended, this, [this] { ShowRunning(false); });
  connect(&recording_, &Recording::SampleStored, this, &XyPage::PointStored);
  connect(&recording_, &XyRecording::PointRead, this, &XyPage::MoveCursor);
  connect(&recording_, &XyRecording::ChannelsChanged, this, &XyPage::ChannelsChanged);
  connect(&channels_, &ChannelTable::Changed, this, &XyPage::ChannelsChanged);
}

XyPage::~XyPage() = default;

void XyPage::SetUp() {
  paceSlider_->setPosition(recording_.Speed());
  xChannelSlider_->setPosition(recording_.ChannelX());
  yChannelSlider_->setPosition(recording_.ChannelY());
}

// The old cursor goes before the new segment and the new cursor comes last, so that exactly one
// cursor is on screen and erasing it restores what lies beneath, the newest segment included.
void XyPage::EraseCursor() {
  if (!cursor_) return;
  XorPen xorPen(*diagram_->GetCanvas());
  diagram_->DrawPoint(cursor_->x(), cursor_->y());
  cursor_.reset();
}

void XyPage::MoveCursor(const XyPoint& point) {
  EraseCursor();
  XorPen xorPen(*diagram_->GetCanvas());
  cursor_ = QPointF(OnAxis(recording_.ChannelX(), CountsToVolts(point.x)),
                    OnAxis(recording_.ChannelY(), CountsToVolts(point.y)));
  diagram_->DrawPoint(cursor_->x(), cursor_->y());
}

void XyPage::PointStored(int index) {
  EraseCursor();
  if (index > 0) view_->DrawStep(static_cast<std::size_t>(index));
  if (index < recording_.Count()) pointGauge_->SetPosition(index);
}

void XyPage::StartStopClicked() {
  if (recording_.Running())
    recording_.Stop();
  else
    recording_.Start();
}

// The recording's start has cleared its points and forgotten the cursor; the repaint that follows
// clears the diagram.
void XyPage::ShowRunning(bool running) {
  if (running) {
    recordingLamp_->setBrushColor(clLime);
    pointGauge_->setMaximum(kGaugeMaximum);
    pointGauge_->setValue(recording_.Count());
    startStopButton_->setText(StopCaption());
  } else {
    recordingLamp_->setBrushColor(clBtnFace);
    startStopButton_->setText(StartCaption());
  }
}

void XyPage::DiagramPainted() {
  view_->Draw();
  cursor_.reset();  // the repaint has wiped it
}

// The recording has forgotten the cursor (or the channels' units have changed); the repaint redraws
// the stored points with the channels chosen now, each axis in its channel's unit.
void XyPage::ChannelsChanged() {
  UpdateCurve();
  const int cx = recording_.ChannelX(), cy = recording_.ChannelY();
  diagram_->setCaptionX(AxisCaption(cx));
  diagram_->setCaptionY(AxisCaption(cy));
  // A unit's round steps need their decimals; volts keep the labels the rules give them.
  const Channel &x = channels_.Numbered(cx + 1), &y = channels_.Numbered(cy + 1);
  diagram_->setLabelsFollowStep(x.HasUnit() || y.HasUnit());
  SetAxis(
      UnitAxis(x), diagram_->Xmax(), [this](double v) { diagram_->setXmin(v); },
      [this](double v) { diagram_->setXmax(v); }, [this](double v) { diagram_->setXdiv(v); });
  SetAxis(
      UnitAxis(y), diagram_->Ymax(), [this](double v) { diagram_->setYmin(v); },
      [this](double v) { diagram_->setYmax(v); }, [this](double v) { diagram_->setYdiv(v); });
  // What the user fitted or zoomed belonged to the channels before.
  diagram_->ShowWholeXRange();
  diagram_->ShowWholeYRange();
  diagram_->Invalidate();
}

void XyPage::AddViewEntries(QMenu& menu) {
  yZoom_->AddEntries(menu);
}

void XyPage::FitToData() {
  const auto points = static_cast<std::size_t>(recording_.Count());
  if (points == 0) return;
  // The points as the redraw draws them, from the store's least and greatest: the ceiling and a
  // channel's scale keep their order (a negative factor turns it round).
  const auto onAxis = [&](int channel) {
    const auto [least, greatest] = recording_.Samples().MinMax(static_cast<std::size_t>(channel), 0, points);
    const double a = OnAxis(channel, std::min(least, kRepaintCeiling)),
                 b = OnAxis(channel, std::min(greatest, kRepaintCeiling));
    return std::pair{std::min(a, b), std::max(a, b)};
  };
  const auto [xLow, xHigh] = onAxis(recording_.ChannelX());
  const auto [yLow, yHigh] = onAxis(recording_.ChannelY());
  // The X axis shows a part of itself only: on round steps, within its ends.
  const AxisRange x = RoundRange(xLow, xHigh);
  diagram_->ShowXRange(std::max(x.Min, diagram_->Xmin()), std::min(x.Max, diagram_->Xmax()));
  yZoom_->FitTo(yLow, yHigh);
}

QString XyPage::AxisCaption(int channel) const {
  const Channel& shown = channels_.Numbered(channel + 1);
  return tr("%1 in %2").arg(shown.Name(), shown.Unit());
}

double XyPage::OnAxis(int channel, double volts) const {
  return channels_.Numbered(channel + 1).Value(volts);
}

void XyPage::UpdateCurve() {
  const Channel &x = channels_.Numbered(recording_.ChannelX() + 1),
                &y = channels_.Numbered(recording_.ChannelY() + 1);
  Curve curve;
  curve.Channel = static_cast<std::size_t>(y.input);
  curve.XChannel = static_cast<std::size_t>(x.input);
  curve.Colour = kLineColor;
  curve.RepaintCeiling = kRepaintCeiling;
  // Each axis in its channel's unit, at volts * factor + offset; volts as they are without one.
  if (y.HasUnit()) {
    curve.Scale = y.factor;
    curve.Offset = y.offset;
  }
  if (x.HasUnit()) {
    curve.XScale = x.factor;
    curve.XOffset = x.offset;
  }
  view_->SetCurves({curve});
}

std::vector<LegendEntry> XyPage::CursorTexts(std::size_t row) const {
  const TChannelValues point = recording_.PointAt(static_cast<int>(row));
  const QLocale locale;
  const TColor ink = diagram_->ColorText();
  std::vector<LegendEntry> texts;
  texts.push_back({tr("Punkt %1").arg(row + 1), ink});
  // A channel with a unit reads in it, the volts beside.
  const auto text = [&](const char* axis, int input) {
    const Channel& channel = channels_.Numbered(input + 1);
    const double volts = CountsToVolts(point[input]);
    const QString shown = locale.toString(volts, 'f', 3);
    return channel.HasUnit() ? tr("%1 = %2 (%3 V)").arg(QLatin1String(axis), channel.Text(volts), shown)
                             : tr("%1 = %2 V").arg(QLatin1String(axis), shown);
  };
  texts.push_back({text("X", recording_.ChannelX()), ink});
  texts.push_back({text("Y", recording_.ChannelY()), ink});
  return texts;
}

void XyPage::CopyClicked() {
  CopyText(XyRecordText(recording_.Samples(), static_cast<std::size_t>(recording_.Count()),
                        recording_.ChannelX(), recording_.ChannelY()));
  emit TextCopied();
}
