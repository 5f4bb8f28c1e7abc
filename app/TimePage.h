#pragma once
// The time page, a view of the time recording: Start/Stop, the duration list, the channels drawn
// (the channel table's shown channels, ticked in their boxes), the curves drawn as the recording
// grows and redrawn at every repaint, and the copy button. The recording reads at its own pace; the
// page passes the user's start, stop and duration on. The measurements table under the diagram
// (Ctrl+M, or the diagram's menu) gives the drawn channels' figures over the visible range, in their
// units, and follows a running recording five times a second; hidden, it takes no room.

#include <array>
#include <memory>

#include "CurveView.h"
#include "DiagramLegend.h"
#include "Readings.h"
#include "RecordingCurveRows.h"
#include "TColor.h"
#include "WindowPage.h"

class DiagramCursor;
class DiagramYZoom;
class DiagramZoom;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QTimer;
class MeasurementsTable;
class QMenu;
class QToolButton;
class ChannelTable;
struct Channel;
class CurveCursorSource;
class TDiagram;
class TimeRecording;

class TimePage : public WindowPage {
  Q_OBJECT

 public:
  TimePage(TimeRecording& recording, ChannelTable& channels, QWidget* parent = nullptr);
  ~TimePage() override;

  // The window's steps: the duration row at creation, the diagram redrawn whenever the page is
  // shown.
  void SetUp() override;
  void Activated() override;
  QPushButton* DefaultButton() const override { return startStopButton_; }

  TDiagram* Diagram() const { return diagram_; }
  QToolButton* CopyButton() const { return copyButton_; }
  // The diagram's view entries, after what its menu holds: "Farben je Kanal" (kept in the settings
  // file), "Ganze Aufzeichnung" and the Y axis's zoom and fit (DiagramYZoom.h) with their keys.
  void AddViewEntries(QMenu& menu);
  QAction* ChannelColoursAction() const { return coloursAction_; }
  QAction* WholeRecordingAction() const { return wholeAction_; }
  // Each channel's curve in a colour of its own, named in a legend; else all in one colour.
  bool ChannelColoursShown() const { return channelColours_; }
  void ShowChannelColours(bool shown);
  TColor CurveColour(const Channel& channel) const;
  // The number of the channel whose unit the Y axis shows: the one channel drawn, when it has a
  // unit; 0 while the axis shows volts.
  int UnitAxisChannel() const { return unitAxisChannel_; }
  const ChannelTable& Channels() const { return channels_; }
  DiagramCursor* Cursor() const { return cursor_.get(); }
  MeasurementsTable* Measurements() const { return measurements_; }
  DiagramZoom* Zoom() const { return zoom_; }
  DiagramYZoom* YZoom() const { return yZoom_; }
  // The Y axis on round steps about the drawn channels' values in the shown part of the recording
  // (F, a double click); nothing without samples there.
  void FitToData();

 signals:
  // The recording has gone to the clipboard.
  void TextCopied();

 private:
  // The boxes, the legend and the Y axis follow the channels drawn; the next repaint draws the
  // recording with them.
  void ShownChannelsChanged();
  // The legend names the channels drawn while each has its colour; the view draws them, in their
  // colours, the one on the unit's axis in its unit.
  void UpdateLegend();
  void UpdateCurves();
  // The cursor's readout at a row: its time and the drawn channels' values.
  std::vector<LegendEntry> CursorTexts(std::size_t row) const;
  // The Y axis in the unit of the one channel drawn, when it has one; else in volts as described.
  void ShowYAxis();
  void StartStopClicked();
  void DurationPicked();
  void CopyClicked();
  void ShowRunning(bool running);
  void SampleStored(int index);
  // The table's figures over the rows shown, where the table is shown.
  void Measure();

  TimeRecording& recording_;
  ChannelTable& channels_;
  int unitAxisChannel_ = 0;
  QFrame* toolPanel_ = nullptr;
  QPushButton* startStopButton_ = nullptr;
  QToolButton* copyButton_ = nullptr;
  QComboBox* durationList_ = nullptr;
  std::array<QCheckBox*, ChannelCount> channelBoxes_{};
  TDiagram* diagram_ = nullptr;
  bool channelColours_ = false;
  QAction* coloursAction_ = nullptr;
  QAction* wholeAction_ = nullptr;
  DiagramZoom* zoom_ = nullptr;
  DiagramYZoom* yZoom_ = nullptr;
  TimeCurveRows rows_;
  std::unique_ptr<CurveView> view_;
  std::unique_ptr<CurveCursorSource> cursorSource_;
  std::unique_ptr<DiagramCursor> cursor_;  // after the source: it goes first
  MeasurementsTable* measurements_ = nullptr;
  QTimer* measureTimer_ = nullptr;  // the table's pace while samples come in
};
