#include "usb2.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <ranges>

#include "OverviewPage.h"
#include "Profile.h"
#include "RecordingKeepers.h"
#include "TCanvas.h"
#include "TTimer.h"
#include "TimePage.h"
#include "XyPage.h"
#include "usbhard.h"

namespace {

// The size of each page's area at the designed window size; the window never gets smaller.
constexpr QSize kPageSize(630, 405);
constexpr int kStatusBarHeight = 19;
constexpr int kOverviewIndex = 0;

QFont FormFont() {
  TFont font;  // "MS Sans Serif", 8 points: 11 pixels
  return font.ToQFont();
}

bool IsEnter(const QKeyEvent& event) {
  const bool enterKey = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  return enterKey && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  BuildFrame();
  Keepers = new RecordingKeepers(*TabSheet2, *TabSheet3, *StatusBar1, this);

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
  TabSheet1 = new OverviewPage;
  TabSheet2 = new TimePage;
  TabSheet3 = new XyPage;
  pages_ = {TabSheet1, TabSheet2, TabSheet3};
  const char* captions[] = {"&Übersicht", "&Zeit-Diagramm", "&XY-Diagramm"};
  for (std::size_t i = 0; i < pages_.size(); ++i)
    PageControl1->addTab(pages_[i], QString::fromUtf8(captions[i]));
  PageControl1->setCurrentIndex(kOverviewIndex);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(PageControl1); });
  setCentralWidget(PageControl1);
}

// The window's client area is sized so that each page gets its designed area, whatever the
// style's tab and frame sizes; the page content is placed absolutely and keeps its place. That
// size is also the smallest the window can be made, so that no page content is ever cut off.
void TForm1::FitWindowToPages() {
  layout()->activate();
  const QSize page = PageControl1->currentWidget()->size();
  if (page.isEmpty()) return;
  resize(size() + (kPageSize - page));
  setMinimumSize(size());
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!Keepers->MayClose()) return event->ignore();
  QMainWindow::closeEvent(event);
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

// Qt's default button works in dialogs only. Here Enter reaches the window whenever the control
// with the focus leaves it alone: the tab row, a check box, a track bar, a closed drop-down list.
// An open drop-down list is a window of its own and takes Enter as the choice of its row.
void TForm1::keyPressEvent(QKeyEvent* event) {
  if (!IsEnter(*event)) return QMainWindow::keyPressEvent(event);
  QPushButton* button = qobject_cast<QPushButton*>(focusWidget());
  if (!button || !button->isVisible()) button = ShownPage()->DefaultButton();
  if (!button || !button->isEnabled()) return QMainWindow::keyPressEvent(event);
  button->click();
  event->accept();
}

WindowPage* TForm1::ShownPage() const {
  return pages_[PageControl1->currentIndex()];
}

void TForm1::FormCreate() {
  LoadFirmwareFile();
  DownloadFirmware();
  Timer20->setInterval(GetPrivateProfileInt(QStringLiteral("Morlu812"), QStringLiteral("Timer1"), 20,
                                            QStringLiteral("MORLU812.INI")));
  for (WindowPage* page : pages_) page->SetUp();  // the time page's steps, then the XY page's
}

void TForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  for (WindowPage* page : pages_ | std::views::reverse) page->Release();  // XY first, then time
}

void TForm1::Timer1000Timer(QObject*) {
  TDeviceDescriptor descriptor{};
  ReadDeviceDescriptor(descriptor);  // asked as the driver expects; the answer is not used
  DeviceOnline = CheckDevice();
  TabSheet1->SetBoxPresent(DeviceOnline);
  const std::int32_t error = GetLastDeviceError();
  QString text = error == 0 ? QStringLiteral("OK") : QStringLiteral("Last Error: %1").arg(error);
  if (!DeviceOnline) text = QStringLiteral("No Device");
  SetStatusText(text);
}

void TForm1::Timer20Timer(QObject*) {
  if (!DeviceOnline) return;
  TChannelValues values{};
  ReadChannels(values);
  TabSheet1->ShowReadings(values);
}

void TForm1::PageControl1Change(QObject*) {
  Timer20->setEnabled(PageControl1->currentIndex() == kOverviewIndex);
  ShownPage()->Activated();
}

QString TForm1::StatusText() const {
  return statusText_->text();
}

void TForm1::SetStatusText(const QString& text) {
  if (statusText_->text() == text) return;
  statusText_->setText(text);
  StatusBar1->setAccessibleName(text);  // what a screen reader reads for the status bar
}
