#pragma once
// The file page: a file kept earlier opened again (a log, a saved or copied recording, a sigrok
// session) and shown as curves over its whole length. The file is read off the window's thread,
// with a progress bar that can stop it; the window stays responsive meanwhile. A file that says
// when its first row was taken shows the time of day on its axis. The file shown can be saved as a
// sigrok session ("Speichern unter …", Ctrl+Shift+S while the page is shown), made and written off
// the window's thread too.
//
// Each unit has a Y range of its own (FileAxes.h): the first on the left axis, the second on the
// right; channels are shown and hidden with the "Kanäle" menu, and the Y axes zoom, pan and fit to
// the data shown with the keys and the mouse (the diagram's menu names them). The measurements
// table under the diagram (Ctrl+M, or the diagram's menu) gives the shown channels' figures over the
// visible range; hidden, it takes no room.

#include <QString>
#include <memory>

#include "CurveView.h"
#include "DiagramLegend.h"
#include "FileAxes.h"
#include "ReadCsvFile.h"
#include "UserDialogs.h"
#include "WindowPage.h"

class ChannelTable;
class ElidedLabel;
class MeasurementsTable;
class QAction;
class QFrame;
class QMenu;
class QProgressBar;
class QPushButton;
class QThread;
class QToolButton;
class QTimer;
class DiagramCursor;
class DiagramYZoom;
class DiagramZoom;
class CurveCursorSource;
class TDiagram;
struct SaveContext;
struct SigrokLayout;

class FilePage : public WindowPage {
  Q_OBJECT

 public:
  // The curves of a file's columns written from the table's channels have those channels' colours.
  explicit FilePage(const ChannelTable& channels, QWidget* parent = nullptr);
  ~FilePage() override;

  void Release() override;
  QPushButton* DefaultButton() const override { return openButton_; }

  // Where saves go and how the window waits for them: the window's, shared with its other pages.
  void SetSaving(SaveContext& saving) { saving_ = &saving; }

  // Asks which file, then opens it.
  void AskAndOpen();
  // Asks where, then saves the file shown as a sigrok session.
  void AskAndSave();
  // Starts reading the file; a file being read is given up for it.
  void Open(const QString& path);
  // The file shown; null before the first one has been read.
  const OpenedFile* Samples() const { return samples_.get(); }
  bool Reading() const { return reader_ != nullptr; }
  TDiagram* Diagram() const { return diagram_; }
  // Each unit's Y range and the channels shown.
  const FileAxes& Axes() const { return axes_; }
  // Shows or hides a channel of the file shown (the channels menu's entries do it too).
  void ShowChannel(std::size_t channel, bool shown);
  // The Y axes fitted to the shown channels' values in the shown part of the file (F, a double
  // click); `closely` false gives the axes the file opened with.
  void FitToData(bool closely = true);
  // Every Y range scaled by factor (below 1 zooms in) about the value at `share` of the plot's
  // height (Ctrl++ and Ctrl+- about the middle, Ctrl with the wheel about the pointer).
  void ZoomY(double factor, double share = 0.5);
  // Every Y range moved by whole steps, up for a positive count (Shift+Up, Shift+Down).
  void PanY(int steps);
  DiagramCursor* Cursor() const { return cursor_.get(); }
  MeasurementsTable* Measurements() const { return measurements_; }

  UserDialogs Dialogs = UserDialogs::Standard();

 signals:
  // A file has been read and is shown, or could not be read (the message has been shown).
  void Opened(const QString& path);
  void OpenFailed(const QString& path, const QString& message);
  // The file shown has been saved as a sigrok session, or could not be (the message has been shown).
  void Saved(const QString& path, const QString& error);

 private:
  void ReadingEnded();
  void ShowProgress();
  void StopReading();
  void Show(std::unique_ptr<OpenedFile> samples, const QString& path);
  void DiagramPainted();
  // The table's figures over the rows shown, where the table is shown: at every paint, since all of
  // them cost well under a millisecond over any range of a day's log (statistics_bench).
  void Measure();
  // The axes, legend, channel entries and cursor after the Y ranges or the channels shown changed.
  void ShowAxes(bool repaint = true);
  void MakeChannelActions();
  std::vector<Curve> Curves() const;
  // The cursor's readout at a row: its time (and time of day) or number, and the drawn channels'
  // values in the file's units.
  std::vector<LegendEntry> CursorTexts(std::size_t row) const;
  QString UnitCaption(const QString& unit) const;
  // Whether a session this large is to be written: asked where it is very large.
  bool ConfirmLargeSession(const SigrokLayout& layout, const QString& path);

  QFrame* toolPanel_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QAction* saveAction_ = nullptr;
  QMenu* menu_ = nullptr;
  ElidedLabel* fileLabel_ = nullptr;  // cut in the middle, so that its end (a torn line) shows
  QProgressBar* progressBar_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  TDiagram* diagram_ = nullptr;
  QTimer* progressTimer_ = nullptr;

  // What the reading thread shares with the page; it outlives the thread.
  struct Job {
    QString path;
    std::int64_t size = 0;
    ReadProgress progress;
    FileRead result;
  };
  std::shared_ptr<Job> job_;
  QThread* reader_ = nullptr;
  const ChannelTable& channels_;
  std::shared_ptr<const OpenedFile> samples_;  // shared with a save under way
  std::vector<TColor> colours_;                // each of its channels' curve colour
  QString shownPath_;
  SaveContext* saving_ = nullptr;
  DiagramZoom* zoom_ = nullptr;
  std::unique_ptr<CurveView> view_;  // the file's shown channels, column by column
  std::unique_ptr<CurveCursorSource> cursorSource_;
  std::unique_ptr<DiagramCursor> cursor_;  // after the source: it goes first
  bool settingUpAxes_ = false;             // a file's axes are being set: no curves drawn
  FileAxes axes_;
  QToolButton* channelsButton_ = nullptr;
  QMenu* channelsMenu_ = nullptr;
  DiagramYZoom* yZoom_ = nullptr;
  MeasurementsTable* measurements_ = nullptr;
};
