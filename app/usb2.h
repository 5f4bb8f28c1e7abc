#pragma once
// The main window: status line, the three pages, and the timers that watch the box and drive the
// live view. The time and XY pages hook their own steps into the window's creation, destruction
// and page switch, in a fixed order.

#include <QMainWindow>
#include <array>

#include "usbhard.h"

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class TAnal;
class TAtomAnimator;
class TTimer;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int ChannelCount = 8;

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
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;
  QLabel* Label33 = nullptr;
  TAtomAnimator* atom = nullptr;
  QLabel* Label1 = nullptr;
  QGroupBox* GroupBox6 = nullptr;
  std::array<QFrame*, ChannelCount> Panels{};
  std::array<TAnal*, ChannelCount> Anals{};
  std::array<QProgressBar*, ChannelCount> ProgressBars{};
  TTimer* Timer1000 = nullptr;
  TTimer* Timer20 = nullptr;

  // The result of the last presence test.
  bool DeviceOnline = false;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildFrame();
  void BuildOverviewPage();
  void SetStatusText(const QString& text);
  void FitWindowToPages();

  // ---- Time page (usb2_time.cpp): its components, and its steps in the window's sequences. ----
  void BuildTimePage();
  void TimePageSetUp();
  void TimePageActivate();
  void TimePageRelease();
  // ---- end of time page ----

  // ---- XY page (usb2_xy.cpp): its components, and its steps in the window's sequences. ----
  void BuildXyPage();
  void XyPageSetUp();
  void XyPageRelease();
  // ---- end of XY page ----

  QLabel* statusText_ = nullptr;
  bool destroyed_ = false;
  bool shownBefore_ = false;
};
