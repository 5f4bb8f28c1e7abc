#pragma once
// The XY page: one channel plotted against another at a chosen pace, a cursor on the live point,
// a recording of the curve redrawn at every repaint, and the recording copied as text.

#include <memory>
#include <span>

#include "WindowPage.h"
#include "XyRecord.h"

class QFrame;
class QLabel;
class QToolButton;
class TDiagram;
class TProgressBar;
class FilledRectangle;
class TTimer;
class StepSlider;

class XyPage : public WindowPage {
  Q_OBJECT

 public:
  explicit XyPage(QWidget* parent = nullptr);

  // The window's steps: pace, buffer and channels at creation, the buffer freed at destruction.
  void SetUp() override;
  void Release() override;
  QPushButton* DefaultButton() const override { return Button2; }

  // Event handlers, called by the controls and the timer; tests call them directly.
  void xytimerTimer(QObject* sender);
  void Button2Click(QObject* sender);
  void xydiagramPainted(QObject* sender);
  void CHXChange(QObject* sender);
  void CHYChange(QObject* sender);
  void XYTIMEChange(QObject* sender);
  void SpeedButton3Click(QObject* sender);
  // The clipboard text of the counted points, with the channels selected now.
  QString XyRecordingText() const;
  // The caption of Button2 says whether a recording runs.
  bool Recording() const;
  // The counted points; none before the set-up.
  std::span<const TXYRecord> Records() const {
    return {XYRecords.get(), XYRecords ? std::size_t(XYCount) : 0};
  }

  QFrame* Panel2 = nullptr;
  FilledRectangle* Shape2 = nullptr;  // clLime while recording
  QPushButton* Button2 = nullptr;     // its caption is the recording state: "&Start" or "&Stop"
  QToolButton* SpeedButton3 = nullptr;
  QLabel* Label34 = nullptr;
  QLabel* Label35 = nullptr;
  QLabel* Label36 = nullptr;
  StepSlider* CHX = nullptr;     // channel of the X axis, positions 0 to 7
  StepSlider* CHY = nullptr;     // channel of the Y axis
  StepSlider* XYTIME = nullptr;  // pace, positions 0 (slow) to 4 (fast)
  TProgressBar* xygauge = nullptr;
  TDiagram* xydiagram = nullptr;
  TTimer* xytimer = nullptr;

  std::unique_ptr<TXYRecord[]> XYRecords;  // XYRecordCapacity records, from the set-up on
  int XYCount = 0;                         // counted points, from index 0
  // The previous tick's readings in counts, where the cursor stands; a negative LastX: no cursor.
  double LastX = -1.0;
  double LastY = -1.0;

 signals:
  // A recording has started (true) or ended, by the button or at the point limit (false).
  void RecordingStateChanged(bool running);
  // The recording has gone to the clipboard.
  void TextCopied();
};
