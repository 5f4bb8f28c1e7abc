#pragma once
// The XY page, a view of the XY recording: one channel plotted against another at a chosen pace,
// a cursor on the latest point, the recording's curve drawn as it grows and redrawn at every
// repaint, and the copy button. The recording reads at its own pace; the page passes the user's
// start, stop, channels and speed on.

#include <QPointF>
#include <memory>
#include <optional>

#include "CurveView.h"
#include "DiagramLegend.h"
#include "RecordingCurveRows.h"
#include "WindowPage.h"
#include "XyRecording.h"

class DiagramCursor;
class DiagramYZoom;
class FilledRectangle;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class StepSlider;
class TDiagram;
class ChannelTable;
class CachedProgressBar;
class CurveCursorSource;

class XyPage : public WindowPage {
  Q_OBJECT

 public:
  XyPage(XyRecording& recording, const ChannelTable& channels, QWidget* parent = nullptr);
  ~XyPage() override;

  // The window's step at creation: the bars at the recording's speed and channels.
  void SetUp() override;
  QPushButton* DefaultButton() const override { return startStopButton_; }

  TDiagram* Diagram() const { return diagram_; }
  QToolButton* CopyButton() const { return copyButton_; }
  DiagramCursor* Cursor() const { return readingCursor_.get(); }
  DiagramYZoom* YZoom() const { return yZoom_; }
  // The diagram's view entries, after what its menu holds: the axes' zoom and fit with their keys.
  void AddViewEntries(QMenu& menu);
  // Both axes about the recorded points (F, a double click): Y on round steps that hold them, X on
  // the part of its axis that does; nothing without points.
  void FitToData();

 signals:
  // The recording has gone to the clipboard.
  void TextCopied();

 private:
  void StartStopClicked();
  void DiagramPainted();
  void ChannelsChanged();
  void CopyClicked();
  void ShowRunning(bool running);
  void PointStored(int index);
  // The XOR cursor: erased where it stands, if a repaint has not wiped it, and drawn anew.
  void EraseCursor();
  void MoveCursor(const XyPoint& point);
  // "Vorlauf in °C" for a channel (0 to 7) with a name and a unit, "Ch1 in V" for one without.
  QString AxisCaption(int channel) const;
  // A channel's volts where its axis shows them: in its unit where it has one.
  double OnAxis(int channel, double volts) const;
  // The recording's curve, the Y axis's channel against the X axis's, each in its unit.
  void UpdateCurve();
  // The cursor's readout at a point: its number and its X and Y values.
  std::vector<LegendEntry> CursorTexts(std::size_t row) const;

  XyRecording& recording_;
  const ChannelTable& channels_;
  QFrame* toolPanel_ = nullptr;
  FilledRectangle* recordingLamp_ = nullptr;  // clLime while recording
  QPushButton* startStopButton_ = nullptr;
  QToolButton* copyButton_ = nullptr;
  QLabel* xLabel_ = nullptr;
  QLabel* yLabel_ = nullptr;
  QLabel* paceLabel_ = nullptr;
  StepSlider* xChannelSlider_ = nullptr;  // channel of the X axis, positions 0 to 7
  StepSlider* yChannelSlider_ = nullptr;  // channel of the Y axis
  StepSlider* paceSlider_ = nullptr;      // positions 0 (slow) to 4 (fast)
  CachedProgressBar* pointGauge_ = nullptr;
  TDiagram* diagram_ = nullptr;
  DiagramYZoom* yZoom_ = nullptr;
  // Where the XOR cursor stands on the diagram, in the axes' units; none after a repaint has wiped it.
  std::optional<QPointF> cursor_;
  // The cursor the user moves over the recorded points.
  XyCurveRows rows_;
  std::unique_ptr<CurveView> view_;
  std::unique_ptr<CurveCursorSource> cursorSource_;
  std::unique_ptr<DiagramCursor> readingCursor_;  // after the source: it goes first
};
