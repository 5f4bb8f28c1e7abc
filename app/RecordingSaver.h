#pragma once
// Saves what a recording page records: the diagram's pop-up menu with "Kopieren als Text",
// "Speichern unter …" (CSV in either style, or the clipboard text) and "Bild speichern …" (the
// diagram's pixels as PNG), Ctrl+C and Ctrl+S while the page is shown, and whether the recording
// holds samples that are neither saved, written along nor copied to a clipboard that keeps them.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "ClipboardKeeping.h"
#include "RecordingCsv.h"
#include "RecordingExport.h"
#include "UserDialogs.h"
#include "WholeFileSaver.h"

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class TDiagram;

// What the savers of one window share: the dialogs, the background saver, the folder chosen last
// (proposed next time while the program runs) and the clock that dates proposed file names.
struct SaveContext {
  UserDialogs Dialogs = UserDialogs::Standard();
  WholeFileSaver Saver;
  QString LastFolder;  // empty: the user's documents folder
  // The file written along to, while that is on.
  QString WriteAlongPath;
  std::function<WallTime()> WallClock = [] { return std::chrono::system_clock::now(); };
  // Whether the clipboard's content outlives the program (ClipboardKeeping.h); tests replace it.
  std::function<bool()> ClipboardOutlivesProgram = DesktopKeepsClipboard;

  // lastFolder/"<page> 2026-12-15 21-30-00.<suffix>", dated now in local time.
  QString ProposedPath(const QString& page, const QString& suffix) const;
  // Takes the folder of a chosen file as the one proposed next.
  void NoteChosen(const QString& path);
  // Whether path names the file written along to. Saving over it would put a new file in its place
  // and leave the rows that follow in the old one, which no name reaches any more.
  bool IsWrittenAlong(const QString& path) const;
  // Asks through dialogs where to save, takes the chosen folder as the one proposed next, and
  // refuses the file written along to with a message; an empty path when nothing is to be saved.
  // A name's extension of an offered type chooses that type, whichever was chosen in the list.
  SaveAnswer ChooseSavePath(const UserDialogs& dialogs, QWidget* parent, const SaveQuestion& question);
};

// "Zeit 2026-12-15 21-30-00.csv".
QString ProposedFileName(const QString& page, const QDateTime& when, const QString& suffix);

// What a page lends its saver: the page and its diagram and copy button, and its recording.
struct ExportedPage {
  QString name;  // "Zeit", "XY" (in the window's language): the first word of proposed file names
  QWidget* page = nullptr;
  TDiagram* diagram = nullptr;
  QToolButton* copyButton = nullptr;
  std::unique_ptr<const RecordingExport> recording;
};

// The file types offered for a recording: CSV as the log writes it, the same in the German style.
QString CsvFilter();
QString GermanCsvFilter();
QString TextFilter();
QString SigrokFilter();

class RecordingSaver : public QObject {
  Q_OBJECT

 public:
  RecordingSaver(ExportedPage page, SaveContext& context, QObject* parent = nullptr);

  // The menu's entries, in this order; the time page's saver adds write-along after them.
  QMenu* Menu = nullptr;
  QAction* CopyAction = nullptr;     // "Kopieren als Text", Ctrl+C: clicks the copy button
  QAction* SaveAction = nullptr;     // "Speichern unter …", Ctrl+S
  QAction* PictureAction = nullptr;  // "Bild speichern …"

  void SaveAs();
  // Saves as SaveAs does and waits for the file; once a file is chosen, before the samples are
  // taken, runs chosen. True when the recording is saved then.
  bool SaveAndWait(const std::function<void()>& chosen);
  void SavePicture();
  // Pops the menu up at the middle of the diagram, as the context-menu key does.
  void PopUpAtDiagram();

  // A new recording: none of it is saved yet.
  void NoteStarted();
  // The recording's first count samples are in a file.
  void NoteSaved(int count);
  // The recording's first count samples have gone to the clipboard as text.
  void NoteCopied(int count, const QString& text);
  // A recording runs, or holds samples neither saved nor written along, nor copied to a clipboard
  // that still holds the copy and keeps it after the program ends.
  bool HoldsUnsaved() const;

  const ExportedPage& Page() const { return page_; }

 private:
  void Warn(const QString& text) const;
  // False when nothing is saved: the user cancelled, or the file's bytes could not be made.
  bool Save(const std::function<void()>& chosen);

  ExportedPage page_;
  SaveContext& context_;
  int saved_ = 0;
  int copied_ = 0;
  QString copiedText_;
  int generation_ = 0;  // counts the recordings started, so that a late save marks only its own
};
