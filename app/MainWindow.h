#pragma once
// The main window's frame: status line, the page control with the three pages, and the acquisition
// that reads the box at the paces of the presence check, the live view and the two recordings. The
// pages hook their own steps into the window's creation, destruction and page switch, in a fixed
// order, through WindowPage.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>

#include "Acquisition.h"

class QStatusBar;
class QLabel;
class QTabWidget;
class BoxLink;
class ChannelTable;
class ChannelsDialog;
class FilePage;
class OverviewPage;
class RecordingSavers;
class TimePage;
class TimeRecording;
class WindowPage;
class XyPage;
class XyRecording;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the components with their settings, starts the paces, then runs StartBoxAndPages.
  explicit MainWindow(BoxLink& link, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window's creation steps: the box's firmware, the settings, then the pages' set-up.
  void StartBoxAndPages();
  // The window's destruction step: the pages' release, in reverse tab order, then the recordings'.
  void ReleasePages();
  // Once a second: whether the box is there, and the status line.
  void ShowPresence(bool present, std::int32_t lastError);
  // The live view: the eight readings onto the overview page (zeros for a reading that failed).
  void ShowLiveReading(const ChannelReading& reading);
  // After the user has switched pages: the live view runs only on the overview page.
  void PageSwitched();

  // The status line's text.
  QString StatusText() const;

  // The recordings the time and the XY page show.
  TimeRecording& Time() const { return *time_; }
  XyRecording& Xy() const { return *xy_; }

  QStatusBar* StatusLine = nullptr;
  QTabWidget* Pages = nullptr;
  OverviewPage* OverviewTab = nullptr;
  TimePage* TimeTab = nullptr;
  XyPage* XyTab = nullptr;
  FilePage* FileTab = nullptr;

  // Shows the file page and reads the file onto it.
  void OpenFile(const QString& path);

  // What reads the box, at each of its paces.
  Acquisition& Readings() const { return *acquisition_; }

  // The result of the last presence test.
  bool BoxPresent() const { return acquisition_->BoxPresent(); }

  // Saving, writing along, the progress sections and the close question of the recording pages.
  RecordingSavers* Saving = nullptr;

  // The channels' names and units, from the settings file.
  ChannelTable& Channels() const { return *channels_; }
  // "Kanäle …", Ctrl+K anywhere in the window, and in the pop-up menus of the time and XY diagrams.
  QAction* ChannelsAction = nullptr;
  // Opens the channels dialog, or brings the open one to the front. While it is open the live view
  // runs on every page, for its preview of the readings.
  void EditChannels();
  // The open channels dialog, or null.
  ChannelsDialog* OpenChannelsDialog() const;

 protected:
  void showEvent(QShowEvent* event) override;
  // Asks before a recording would be lost.
  void closeEvent(QCloseEvent* event) override;
  // Enter that no control took: the shown page's default button, or the push button that has the
  // focus.
  void keyPressEvent(QKeyEvent* event) override;
  // A file dropped on the window is opened on the file page.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildFrame();
  void SetStatusText(const QString& text);
  void FitWindowToPages();
  void FollowLiveView();
  WindowPage* ShownPage() const;

  Acquisition* acquisition_ = nullptr;
  TimeRecording* time_ = nullptr;
  XyRecording* xy_ = nullptr;
  ChannelTable* channels_ = nullptr;
  QPointer<ChannelsDialog> channelsDialog_;
  std::array<WindowPage*, 4> pages_{};  // in tab order
  QLabel* statusText_ = nullptr;
  bool destroyed_ = false;
  bool shownBefore_ = false;
};
