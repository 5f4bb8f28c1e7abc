#include "MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <iostream>
#include <ranges>
#include <sstream>

#include "ChannelTable.h"
#include "ChannelsDialog.h"
#include "FilePage.h"
#include "OverviewPage.h"
#include "Profile.h"
#include "RecordingSavers.h"
#include "TCanvas.h"
#include "TimePage.h"
#include "TimeRecording.h"
#include "XyPage.h"
#include "XyRecording.h"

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

MainWindow::MainWindow(BoxLink& link, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainWindow"));
  acquisition_ = new Acquisition(link, this);
  connect(acquisition_, &Acquisition::PresenceChecked, this, &MainWindow::ShowPresence);
  connect(acquisition_, &Acquisition::LiveReading, this, &MainWindow::ShowLiveReading);
  acquisition_->PresencePace().setEnabled(true);
  acquisition_->LivePace().setEnabled(true);  // the overview is the page shown first
  time_ = new TimeRecording(*acquisition_, this);
  xy_ = new XyRecording(*acquisition_, this);  // its pace runs from now on
  channels_ = new ChannelTable(this);
  BuildFrame();
  Saving = new RecordingSavers(*TimeTab, *time_, *XyTab, *xy_, *channels_, *StatusLine, this);
  TimeTab->AddViewEntries(*Saving->Time->Menu);
  XyTab->AddViewEntries(*Saving->Xy->Menu);
  FileTab->SetSaving(Saving->Context);

  ChannelsAction = new QAction(tr("Kanäle …"), this);
  ChannelsAction->setObjectName(QStringLiteral("channelsAction"));
  ChannelsAction->setShortcut(Qt::CTRL | Qt::Key_K);
  ChannelsAction->setShortcutContext(Qt::WindowShortcut);
  addAction(ChannelsAction);
  connect(ChannelsAction, &QAction::triggered, this, &MainWindow::EditChannels);
  for (RecordingSaver* saver : {Saving->Time.get(), Saving->Xy.get()}) {
    saver->Menu->addSeparator();
    saver->Menu->addAction(ChannelsAction);
  }

  resize(kPageSize.width() + 8, kPageSize.height() + 28 + kStatusBarHeight);  // fitted at the first show
  StartBoxAndPages();
}

MainWindow::~MainWindow() {
  ReleasePages();
}

void MainWindow::BuildFrame() {
  setWindowTitle(QStringLiteral("Morlu 8/12 USB"));
  setFont(FormFont());
  QPalette face = palette();
  face.setColor(QPalette::Window, ToQColor(clBtnFace));
  setPalette(face);

  StatusLine = new QStatusBar(this);
  StatusLine->setObjectName(QStringLiteral("statusLine"));
  StatusLine->setSizeGripEnabled(true);
  StatusLine->setFixedHeight(kStatusBarHeight);
  statusText_ = new QLabel(StatusLine);
  statusText_->setObjectName(QStringLiteral("statusText"));
  StatusLine->addWidget(statusText_, 1);
  setStatusBar(StatusLine);

  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("pages"));
  OverviewTab = new OverviewPage;
  TimeTab = new TimePage(*time_, *channels_);
  XyTab = new XyPage(*xy_, *channels_);
  FileTab = new FilePage(*channels_);
  pages_ = {OverviewTab, TimeTab, XyTab, FileTab};
  const char* captions[] = {QT_TR_NOOP("&Übersicht"), QT_TR_NOOP("&Zeit-Diagramm"),
                            QT_TR_NOOP("&XY-Diagramm"), QT_TR_NOOP("&Datei")};
  for (std::size_t i = 0; i < pages_.size(); ++i) Pages->addTab(pages_[i], tr(captions[i]));
  Pages->setCurrentIndex(kOverviewIndex);
  connect(Pages, &QTabWidget::currentChanged, this, &MainWindow::PageSwitched);
  setCentralWidget(Pages);

  auto* open = new QShortcut(QKeySequence::Open, this);
  connect(open, &QShortcut::activated, this, [this] {
    Pages->setCurrentWidget(FileTab);
    FileTab->AskAndOpen();
  });
  setAcceptDrops(true);
}

void MainWindow::OpenFile(const QString& path) {
  Pages->setCurrentWidget(FileTab);
  FileTab->Open(path);
}

namespace {

// The first local file among what is dragged.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  OpenFile(path);
}

// The window's client area is sized so that each page gets its designed area, whatever the
// style's tab and frame sizes; the page content stands at its designed places there (a larger
// window gives the overview's meters and the diagrams more room). That size is also the smallest
// the window can be made, so that no page content is ever cut off.
void MainWindow::FitWindowToPages() {
  layout()->activate();
  const QSize page = Pages->currentWidget()->size();
  if (page.isEmpty()) return;
  resize(size() + (kPageSize - page));
  setMinimumSize(size());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!Saving->MayClose()) return event->ignore();
  QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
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
void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (!IsEnter(*event)) return QMainWindow::keyPressEvent(event);
  QPushButton* button = qobject_cast<QPushButton*>(focusWidget());
  if (!button || !button->isVisible()) button = ShownPage()->DefaultButton();
  if (!button || !button->isEnabled()) return QMainWindow::keyPressEvent(event);
  button->click();
  event->accept();
}

WindowPage* MainWindow::ShownPage() const {
  return pages_[Pages->currentIndex()];
}

void MainWindow::StartBoxAndPages() {
  acquisition_->Link().LoadFirmwareFile();
  acquisition_->Link().DownloadFirmware();
  // What is wrong with the settings file (or that it is read as Windows-1252) is said once, not once
  // for each section read from it; the time page reads it too, after this.
  std::ostringstream said;
  acquisition_->LivePace().setInterval(
      ReadSettingsInt(QStringLiteral("Morlu812"), QStringLiteral("Timer1"), 20, kSettingsFileName, said));
  ReadChannelSettings(*channels_, kSettingsFileName, said);
  SayEachLineOnce(said.str());
  for (WindowPage* page : pages_) page->SetUp();  // the time page's steps, then the XY page's
}

void MainWindow::ReleasePages() {
  if (destroyed_) return;
  destroyed_ = true;
  for (WindowPage* page : pages_ | std::views::reverse) page->Release();
  // No reading may reach a recording once the window goes: XY first, then time.
  xy_->Release();
  time_->Release();
}

void MainWindow::ShowPresence(bool present, std::int32_t lastError) {
  OverviewTab->SetBoxPresent(present);
  QString text = lastError == 0 ? tr("OK") : tr("Last Error: %1").arg(lastError);
  if (!present) text = tr("No Device");
  SetStatusText(text);
}

void MainWindow::ShowLiveReading(const ChannelReading& reading) {
  OverviewTab->ShowReadings(reading.ValueOr({}));
}

void MainWindow::PageSwitched() {
  FollowLiveView();
  ShownPage()->Activated();
}

void MainWindow::FollowLiveView() {
  acquisition_->LivePace().setEnabled(Pages->currentIndex() == kOverviewIndex || !channelsDialog_.isNull());
}

ChannelsDialog* MainWindow::OpenChannelsDialog() const {
  return channelsDialog_;
}

void MainWindow::EditChannels() {
  if (channelsDialog_) {
    channelsDialog_->raise();
    channelsDialog_->activateWindow();
    return;
  }
  channelsDialog_ = new ChannelsDialog(
      *channels_, kSettingsFileName,
      [this](const QString& text) { Saving->Context.Dialogs.Warn(this, text); }, this);
  channelsDialog_->setAttribute(Qt::WA_DeleteOnClose);
  connect(acquisition_, &Acquisition::LiveReading, channelsDialog_, [this](const ChannelReading& reading) {
    if (reading) channelsDialog_->ShowReading(*reading);
  });
  connect(channelsDialog_, &QDialog::finished, this, [this] {
    channelsDialog_ = nullptr;  // before the live view follows the page again
    FollowLiveView();
  });
  FollowLiveView();
  channelsDialog_->open();
}

QString MainWindow::StatusText() const {
  return statusText_->text();
}

void MainWindow::SetStatusText(const QString& text) {
  if (statusText_->text() == text) return;
  statusText_->setText(text);
  StatusLine->setAccessibleName(text);  // what a screen reader reads for the status bar
}
