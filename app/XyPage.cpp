#include "XyPage.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <span>

#include "Diagram.h"
#include "FilledRectangle.h"
#include "PageTools.h"
#include "StepSlider.h"
#include "TProgressBar.h"
#include "TTimer.h"
#include "XyRecordText.h"
#include "usbhard.h"

namespace {

constexpr int kDefaultPace = 3;  // 100 ms
constexpr int kDefaultChannelX = 0;
constexpr int kDefaultChannelY = 1;

QLabel* MakeLabel(const char* name, const QString& caption, int left, int top, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

StepSlider* MakeTrackBar(const char* name, int left, int max, int position, const QString& hint,
                         QWidget* parent) {
  auto* bar = new StepSlider(0, max, parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setGeometry(left, 0, 97, ToolPanelHeight);
  bar->setPosition(position);
  bar->setToolTip(hint);
  return bar;
}

// The redraw keeps readings at or below XYRedrawLimit.
double RedrawVolts(std::int32_t counts) {
  return CountsToVolts(std::min(counts, XYRedrawLimit));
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

XyPage::XyPage(QWidget* parent) : WindowPage(parent) {
  setObjectName(QStringLiteral("xyPage"));
  Panel2 = MakeToolPanel("Panel2", this);

  Shape2 = new FilledRectangle(Panel2);
  Shape2->setObjectName(QStringLiteral("Shape2"));
  Shape2->setGeometry(0, 4, 4, 25);
  Shape2->setBrushColor(clBtnFace);
  Shape2->setPenColor(clBtnFace);

  Button2 = MakeStartStopButton("Button2", QStringLiteral("Stat/Stop einer Messung"), Panel2);
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });

  SpeedButton3 = MakeCopyButton("SpeedButton3", Panel2);
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(SpeedButton3); });

  Label34 = MakeLabel("Label34", QStringLiteral("X:"), 120, 8, Panel2);
  CHX = MakeTrackBar("CHX", 132, ChannelCount - 1, kDefaultChannelX, QStringLiteral("Kanal der X-Achse"),
                     Panel2);
  CHX->OnChange = [this](QObject* sender) { CHXChange(sender); };
  Label35 = MakeLabel("Label35", QStringLiteral("Y:"), 236, 8, Panel2);
  CHY = MakeTrackBar("CHY", 248, ChannelCount - 1, kDefaultChannelY, QStringLiteral("Kanal der Y-Achse"),
                     Panel2);
  CHY->OnChange = [this](QObject* sender) { CHYChange(sender); };
  Label36 = MakeLabel("Label36", QStringLiteral("Speed:"), 348, 12, Panel2);
  XYTIME = MakeTrackBar("XYTIME", 384, static_cast<int>(XYTimeIntervals.size()) - 1, kDefaultPace,
                        QString::fromUtf8("Meßfolge: Langsam-Schnell"), Panel2);
  XYTIME->OnChange = [this](QObject* sender) { XYTIMEChange(sender); };

  xygauge = new TProgressBar(Panel2);
  xygauge->setObjectName(QStringLiteral("xygauge"));
  xygauge->setGeometry(484, 12, 137, 13);
  xygauge->setRange(0, 100);
  xygauge->setValue(0);
  xygauge->setTextVisible(false);
  xygauge->setToolTip(QString::fromUtf8("Meßpunktspeicher"));
  xygauge->setAccessibleName(xygauge->toolTip());

  // Each repainting write paints at once, so the shared scale holds this diagram's valid ranges
  // before the first tick draws with it.
  xydiagram = MakeRecordingDiagram("xydiagram", this);
  xydiagram->setColorPoint(0x80FFFF);
  xydiagram->setColorLine(clGreen);
  xydiagram->setCaptionX(XyChannelCaption(kDefaultChannelX));
  xydiagram->setCaptionY(XyChannelCaption(kDefaultChannelY));
  xydiagram->setXmax(4);
  xydiagram->OnPainted = [this](QObject* sender) { xydiagramPainted(sender); };
  LayOutRecordingPage(this, Panel2, xydiagram);

  xytimer = new TTimer(this, XYTimeIntervals[kDefaultPace], true);
  xytimer->setObjectName(QStringLiteral("xytimer"));
  xytimer->OnTimer = [this](QObject* sender) { xytimerTimer(sender); };
}

void XyPage::SetUp() {
  XYTIME->setPosition(kDefaultPace);
  XYRecords = std::make_unique<TXYRecord[]>(XYRecordCapacity);  // value-initialised: zero-filled
  XYCount = 0;
  CHX->setPosition(kDefaultChannelX);
  CHY->setPosition(kDefaultChannelY);
}

void XyPage::Release() {
  // No tick, redraw or copy may reach the records once they are gone.
  xytimer->setEnabled(false);
  XYCount = 0;
  XYRecords.reset();
}

void XyPage::xytimerTimer(QObject*) {
  TChannelValues readings{};
  ReadChannels(readings);
  const int cx = CHX->Position();
  const int cy = CHY->Position();
  const std::int32_t x = readings[cx];
  const std::int32_t y = readings[cy];

  // The old cursor goes first and the new one comes last, so that exactly one cursor is on
  // screen and erasing it restores what lies beneath, the newest segment included.
  TCanvas& canvas = *xydiagram->GetCanvas();
  {
    XorPen xorPen(canvas);
    if (LastX >= 0) xydiagram->DrawPoint(CountsToVolts(LastX), CountsToVolts(LastY));

    if ((x != LastX || y != LastY) && Recording()) {
      // All eight readings of the tick, so that any pair of channels chosen afterwards shows what
      // was measured together.
      XYRecords[XYCount] = readings;
      if (XYCount > 0) {
        const TXYRecord& previous = XYRecords[XYCount - 1];
        xydiagram->setColorLine(XYLineColor);
        canvas.Pen.Mode = pmCopy;
        xydiagram->DrawLine(CountsToVolts(previous[cx]), CountsToVolts(previous[cy]), CountsToVolts(x),
                            CountsToVolts(y));
        canvas.Pen.Mode = pmXor;
      }
      if (XYCount < XYPointLimit - 1) {
        xygauge->SetPosition(XYCount);
        ++XYCount;
      } else {
        Button2Click(Button2);  // the limit: the point stays stored but is not counted
      }
    }

    xydiagram->DrawPoint(CountsToVolts(x), CountsToVolts(y));
  }

  LastX = x;
  LastY = y;
}

void XyPage::Button2Click(QObject*) {
  if (Button2->text() == StartCaption) {
    Shape2->setBrushColor(clLime);
    XYCount = 0;
    xydiagram->Invalidate();
    LastX = -1.0;
    xygauge->setMaximum(XYGaugeMaximum);
    xygauge->setValue(XYCount);
    Button2->setText(StopCaption);
    emit RecordingStateChanged(true);
  } else {
    Shape2->setBrushColor(clBtnFace);
    Button2->setText(StartCaption);
    emit RecordingStateChanged(false);
  }
}

void XyPage::xydiagramPainted(QObject*) {
  const int cx = CHX->Position();
  const int cy = CHY->Position();
  xydiagram->setColorLine(XYLineColor);
  for (int i = 1; i < XYCount; ++i) {
    const TXYRecord& from = XYRecords[i - 1];
    const TXYRecord& to = XYRecords[i];
    xydiagram->DrawLine(RedrawVolts(from[cx]), RedrawVolts(from[cy]), RedrawVolts(to[cx]),
                        RedrawVolts(to[cy]));
  }
  LastX = -1.0;  // the repaint has wiped the cursor
}

void XyPage::CHXChange(QObject*) {
  xydiagram->setCaptionX(XyChannelCaption(CHX->Position()));
  xydiagram->Invalidate();
  LastX = -1.0;
}

void XyPage::CHYChange(QObject*) {
  xydiagram->setCaptionY(XyChannelCaption(CHY->Position()));
  xydiagram->Invalidate();
  LastX = -1.0;
}

void XyPage::XYTIMEChange(QObject*) {
  xytimer->setInterval(XYTimeIntervals[XYTIME->Position()]);
}

bool XyPage::Recording() const {
  return Button2->text() == StopCaption;
}

QString XyPage::XyRecordingText() const {
  return XyRecordText(Records(), CHX->Position(), CHY->Position());
}

void XyPage::SpeedButton3Click(QObject*) {
  CopyText(XyRecordingText());
  emit TextCopied();
}
