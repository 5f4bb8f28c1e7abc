#include "usb2.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>

#include "AtomAnimator.h"
#include "Profile.h"
#include "TCanvas.h"
#include "TTimer.h"
#include "amm.h"

namespace {

struct ChannelPlace {
  const char* panel;
  int left, top;
};

// The channel panels inside the group box, channel 1 first.
constexpr ChannelPlace kChannelPlaces[TForm1::ChannelCount] = {
    {"Panel1", 8, 20},  {"Panel4", 156, 20},  {"Panel5", 320, 20},   {"Panel6", 468, 20},
    {"Panel7", 8, 168}, {"Panel9", 156, 168}, {"Panel10", 320, 168}, {"Panel11", 468, 168},
};

// The size of each page's area at the designed window size.
constexpr QSize kPageSize(630, 405);
constexpr int kStatusBarHeight = 19;

QFont FormFont() {
  TFont font;  // "MS Sans Serif", 8 points: 11 pixels
  return font.ToQFont();
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  BuildFrame();
  BuildOverviewPage();
  BuildTimePage();
  BuildXyPage();

  Timer1000 = new TTimer(this, 1000, true);
  Timer1000->setObjectName(QStringLiteral("Timer1000"));
  Timer1000->OnTimer = [this](QObject* sender) { Timer1000Timer(sender); };
  Timer20 = new TTimer(this, 1000, true);
  Timer20->setObjectName(QStringLiteral("Timer20"));
  Timer20->OnTimer = [this](QObject* sender) { Timer20Timer(sender); };

  resize(kPageSize.width() + 8, kPageSize.height() + 28 + kStatusBarHeight);  // fitted at the first show
  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
}

void TForm1::BuildFrame() {
  setWindowTitle(QStringLiteral("Morlu 8/12 USB"));
  setFont(FormFont());
  QPalette face = palette();
  face.setColor(QPalette::Window, ToQColor(clBtnFace));
  setPalette(face);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(true);
  StatusBar1->setFixedHeight(kStatusBarHeight);
  statusText_ = new QLabel(StatusBar1);
  statusText_->setObjectName(QStringLiteral("StatusBar1Text"));
  StatusBar1->addWidget(statusText_, 1);
  setStatusBar(StatusBar1);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  const char* names[] = {"TabSheet1", "TabSheet2", "TabSheet3"};
  const char* captions[] = {"&Übersicht", "&Zeit-Diagramm", "&XY-Diagramm"};
  std::array<QWidget**, 3> sheets = {&TabSheet1, &TabSheet2, &TabSheet3};
  for (int i = 0; i < 3; ++i) {
    *sheets[i] = new QWidget;
    (*sheets[i])->setObjectName(QString::fromLatin1(names[i]));
    PageControl1->addTab(*sheets[i], QString::fromUtf8(captions[i]));
  }
  PageControl1->setCurrentIndex(0);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(PageControl1); });
  setCentralWidget(PageControl1);
}

void TForm1::BuildOverviewPage() {
  Label33 = new QLabel(QStringLiteral("Morlu8/12 USB"), TabSheet1);
  Label33->setObjectName(QStringLiteral("Label33"));
  Label33->setGeometry(56, 8, 327, 55);
  TFont titleFont;
  titleFont.Name = QStringLiteral("Arial");
  titleFont.Size = 36;  // 48 pixels
  titleFont.Bold = true;
  titleFont.Italic = true;
  // The stand-in face can run wider than the classic one: shrink it until the title fits its place.
  QFont title = titleFont.ToQFont();
  while (title.pixelSize() > 8 && QFontMetrics(title).horizontalAdvance(Label33->text()) > Label33->width())
    title.setPixelSize(title.pixelSize() - 1);
  Label33->setFont(title);
  QPalette titlePalette = Label33->palette();
  titlePalette.setColor(QPalette::WindowText, ToQColor(clActiveCaption));
  Label33->setPalette(titlePalette);

  atom = new TAtomAnimator(TabSheet1);
  atom->setObjectName(QStringLiteral("atom"));
  atom->setGeometry(8, 24, 34, 24);

  Label1 = new QLabel(QStringLiteral("Version 1.1"), TabSheet1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(400, 40, 53, 13);

  GroupBox6 = new QGroupBox(QStringLiteral("Eingänge"), TabSheet1);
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

    auto* meter = new TAnal(panel);
    meter->setObjectName(QStringLiteral("Anal%1").arg(channel + 1));
    meter->SetBounds(4, 4, 137, 105);
    meter->setBKColor(clWindow);
    meter->setBBColor(clInactiveCaption);
    meter->setNeedleColor(clBlack);
    meter->setValue(0);
    meter->setMax(4095);
    meter->setMinor(1);
    meter->setScale(QStringLiteral("0;1;2;3;4"));
    meter->setCaption(QStringLiteral("CH%1 in Volt").arg(channel + 1));
    Anals[channel] = meter;

    auto* bar = new QProgressBar(panel);
    bar->setObjectName(QStringLiteral("ProgressBar%1").arg(channel + 1));
    bar->setGeometry(4, 112, 137, 13);
    bar->setRange(0, 4095);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setAccessibleName(QStringLiteral("CH%1").arg(channel + 1));
    ProgressBars[channel] = bar;
  }
}

// The window's client area is sized so that each page gets its designed area, whatever the
// style's tab and frame sizes; the page content is placed absolutely and keeps its place.
void TForm1::FitWindowToPages() {
  layout()->activate();
  const QSize page = PageControl1->currentWidget()->size();
  if (page.isEmpty()) return;
  resize(size() + (kPageSize - page));
}

void TForm1::showEvent(QShowEvent* event) {
  if (!shownBefore_) {
    shownBefore_ = true;
    FitWindowToPages();
    if (const QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  QMainWindow::showEvent(event);
}

void TForm1::FormCreate() {
  LoadFirmwareFile();
  DownloadFirmware();
  Timer20->setInterval(GetPrivateProfileInt(QStringLiteral("Morlu812"), QStringLiteral("Timer1"), 20,
                                            QStringLiteral("MORLU812.INI")));
  TimePageSetUp();
  XyPageSetUp();
}

void TForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  XyPageRelease();
  TimePageRelease();
}

void TForm1::Timer1000Timer(QObject*) {
  TDeviceDescriptor descriptor{};
  ReadDeviceDescriptor(descriptor);  // asked as the driver expects; the answer is not used
  DeviceOnline = CheckDevice();
  atom->setAnimate(DeviceOnline);
  const std::int32_t error = GetLastDeviceError();
  QString text = error == 0 ? QStringLiteral("OK") : QStringLiteral("Last Error: %1").arg(error);
  if (!DeviceOnline) text = QStringLiteral("No Device");
  SetStatusText(text);
}

void TForm1::Timer20Timer(QObject*) {
  if (!DeviceOnline) return;
  TChannelValues values{};
  ReadChannels(values);
  for (int channel = 0; channel < ChannelCount; ++channel) {
    Anals[channel]->setValue(values[channel]);
    ProgressBars[channel]->setValue(
        std::clamp(values[channel], 0, 4095));  // a bar ignores values outside its range
  }
}

void TForm1::PageControl1Change(QObject*) {
  Timer20->setEnabled(PageControl1->currentIndex() == 0);
  TimePageActivate();
}

QString TForm1::StatusText() const {
  return statusText_->text();
}

void TForm1::SetStatusText(const QString& text) {
  if (statusText_->text() == text) return;
  statusText_->setText(text);
  StatusBar1->setAccessibleName(text);  // what a screen reader reads for the status bar
}
