#pragma once
// The main window: status line, the three pages, and the timers that watch the box and drive the
// live view. The time and XY pages hook their own steps into the window's creation, destruction
// and page switch, in a fixed order.

#include <QMainWindow>
#include <array>
#include <memory>

#include "MillisecondClock.h"
#include "TimeRecord.h"
#include "XyRecord.h"
#include "usbhard.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class TAnal;
class TAtomAnimator;
class TDiagram;
class TShape;
class TTimer;
class TTrackBar;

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

  // ---- Time page (usb2_time.cpp): its handlers, components and recording state. ----
  void CH1Click(QObject* sender);  // all eight check boxes
  void YTBUTTONClick(QObject* sender);
  void yttimerTimer(QObject* sender);
  void ytdiagramPainted(QObject* sender);
  void timeytChange(QObject* sender);
  void SpeedButton1Click(QObject* sender);
  // Milliseconds since the last restart, as an unsigned difference that a wrap of the clock does
  // not disturb; false restarts it and gives 0.
  std::uint32_t Stopwatch(bool running);

  QFrame* Panel3 = nullptr;
  QPushButton* YTBUTTON = nullptr;  // its caption is the recording state: "&Start" or "&Stop"
  QToolButton* SpeedButton1 = nullptr;
  QComboBox* timeyt = nullptr;
  std::array<QCheckBox*, ChannelCount> ChannelBoxes{};  // CH1 to CH8
  TDiagram* ytdiagram = nullptr;
  TTimer* yttimer = nullptr;

  std::unique_ptr<TTimeRecord[]> TimeRecords;  // TimeRecordCapacity records, from the set-up on
  int TimeCount = 0;                           // valid records, from index 0
  int TimeDuration = 0;                        // ms
  int TimeSampleCount = 0;
  int TimeInterval = 0;  // ms
  int ChannelMask = 0;   // bit k: channel k + 1 is drawn
  std::uint32_t StopwatchStart = 0;
  MillisecondClock StopwatchClock = SystemMilliseconds;
  // ---- end of time page ----

  // ---- XY page (usb2_xy.cpp): its handlers, components and recording state. ----
  void xytimerTimer(QObject* sender);
  void Button2Click(QObject* sender);
  void xydiagramPainted(QObject* sender);
  void CHXChange(QObject* sender);
  void CHYChange(QObject* sender);
  void XYTIMEChange(QObject* sender);
  void SpeedButton3Click(QObject* sender);
  // The clipboard text of the counted points, with the channels selected now.
  QString XyRecordingText() const;

  QFrame* Panel2 = nullptr;
  TShape* Shape2 = nullptr;        // clLime while recording
  QPushButton* Button2 = nullptr;  // its caption is the recording state: "&Start" or "&Stop"
  QToolButton* SpeedButton3 = nullptr;
  QLabel* Label34 = nullptr;
  QLabel* Label35 = nullptr;
  QLabel* Label36 = nullptr;
  TTrackBar* CHX = nullptr;     // channel of the X axis, positions 0 to 7
  TTrackBar* CHY = nullptr;     // channel of the Y axis
  TTrackBar* XYTIME = nullptr;  // pace, positions 0 (slow) to 4 (fast)
  QProgressBar* xygauge = nullptr;
  TDiagram* xydiagram = nullptr;
  TTimer* xytimer = nullptr;

  std::unique_ptr<TXYRecord[]> XYRecords;  // XYRecordCapacity records, from the set-up on
  int XYCount = 0;                         // counted points, from index 0
  // The previous tick's readings in counts, where the cursor stands; a negative LastX: no cursor.
  double LastX = -1.0;
  double LastY = -1.0;
  // ---- end of XY page ----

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
  void EndTimeRecording();
  // One step of the recording, from one record to the next, for every channel that is drawn.
  void DrawTimeStep(const TTimeRecord& from, const TTimeRecord& to);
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
