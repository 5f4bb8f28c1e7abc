#pragma once
// The main window's frame: status line, the page control with the three pages, and the two timers
// that watch the box and drive the live view. The pages hook their own steps into the window's
// creation, destruction and page switch, in a fixed order, through WindowPage.

#include <QMainWindow>
#include <array>

class QStatusBar;
class QLabel;
class QTabWidget;
class OverviewPage;
class RecordingKeepers;
class TimePage;
class TTimer;
class WindowPage;
class XyPage;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the components with their settings, starts the timers, then runs FormCreate.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Event handlers, called by the timers and the page control; tests call them directly.
  void FormCreate();
  void FormDestroy();
  void Timer1000Timer(QObject* sender);
  void Timer20Timer(QObject* sender);
  void PageControl1Change(QObject* sender);

  // The status line's text.
  QString StatusText() const;

  // Components, by their names.
  QStatusBar* StatusBar1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  OverviewPage* TabSheet1 = nullptr;
  TimePage* TabSheet2 = nullptr;
  XyPage* TabSheet3 = nullptr;
  TTimer* Timer1000 = nullptr;
  TTimer* Timer20 = nullptr;

  // The result of the last presence test.
  bool DeviceOnline = false;

  // Saving, writing along, the progress sections and the close question of the recording pages.
  RecordingKeepers* Keepers = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Asks before a recording would be lost.
  void closeEvent(QCloseEvent* event) override;
  // Enter that no control took: the shown page's default button, or the push button that has the
  // focus.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildFrame();
  void SetStatusText(const QString& text);
  void FitWindowToPages();
  WindowPage* ShownPage() const;

  std::array<WindowPage*, 3> pages_{};  // in tab order
  QLabel* statusText_ = nullptr;
  bool destroyed_ = false;
  bool shownBefore_ = false;
};
