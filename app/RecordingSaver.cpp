#include "RecordingSaver.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QStandardPaths>
#include <QToolButton>
#include <QWidget>

#include "Diagram.h"
#include "Recording.h"

namespace {

QString PngFilter() {
  return RecordingSaver::tr("PNG-Bild (*.png)");
}

// An action of the page: its shortcut works in the whole window while the page is shown, wherever
// the focus is (the tab row included, which is no part of the page), and the menu shows it. A page
// that is not shown is hidden, and Qt gives the shortcuts of hidden widgets no keys.
QAction* PageAction(const QString& text, const QKeySequence& shortcut, QWidget* page) {
  auto* action = new QAction(text, page);
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    page->addAction(action);
  }
  return action;
}

}  // namespace

QString CsvFilter() {
  return QStringLiteral("CSV (*.csv)");
}

QString GermanCsvFilter() {
  return RecordingSaver::tr("CSV (Semikolon, Dezimalkomma) (*.csv)");
}

QString TextFilter() {
  return RecordingSaver::tr("Text (Tabulator) (*.txt)");
}

QString SigrokFilter() {
  return RecordingSaver::tr("sigrok-Sitzung (*.sr)");
}

QString ProposedFileName(const QString& page, const QDateTime& when, const QString& suffix) {
  return page + when.toString(QStringLiteral(" yyyy-MM-dd HH-mm-ss.")) + suffix;
}

QString SaveContext::ProposedPath(const QString& page, const QString& suffix) const {
  QString folder = LastFolder;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const auto sinceEpoch =
      std::chrono::duration_cast<std::chrono::milliseconds>(WallClock().time_since_epoch());
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(sinceEpoch.count());
  return QDir(folder).filePath(ProposedFileName(page, now.toLocalTime(), suffix));
}

void SaveContext::NoteChosen(const QString& path) {
  LastFolder = QFileInfo(path).absolutePath();
}

bool SaveContext::IsWrittenAlong(const QString& path) const {
  if (WriteAlongPath.isEmpty()) return false;
  const QFileInfo chosen(path);
  const QFileInfo along(WriteAlongPath);
  return chosen.absoluteFilePath() == along.absoluteFilePath() ||
         (chosen.exists() && chosen.canonicalFilePath() == along.canonicalFilePath());
}

SaveAnswer SaveContext::ChooseSavePath(const UserDialogs& dialogs, QWidget* parent,
                                       const SaveQuestion& question) {
  SaveAnswer answer = dialogs.AskSaveFile(parent, question);
  if (answer.path.isEmpty()) return answer;
  // What a native dialog leaves as it was: the name's extension chooses among the types offered.
  answer.filter = FilterOfName(question.filters, answer.filter, answer.path);
  NoteChosen(answer.path);
  if (!IsWrittenAlong(answer.path)) return answer;
  dialogs.Warn(parent,
               RecordingSaver::tr("In „%1“ wird gerade mitgeschrieben; bitte einen anderen Namen wählen.")
                   .arg(QDir::toNativeSeparators(answer.path)));
  return {};
}

RecordingSaver::RecordingSaver(ExportedPage page, SaveContext& context, QObject* parent)
    : QObject(parent), page_(std::move(page)), context_(context) {
  Menu = new QMenu(page_.page);
  Menu->setObjectName(page_.diagram->objectName() + QStringLiteral("Menu"));

  CopyAction = PageAction(tr("Kopieren als Text"), QKeySequence::Copy, page_.page);
  connect(CopyAction, &QAction::triggered, page_.copyButton, &QToolButton::click);
  SaveAction = PageAction(tr("Speichern unter …"), QKeySequence::Save, page_.page);
  connect(SaveAction, &QAction::triggered, this, &RecordingSaver::SaveAs);
  PictureAction = PageAction(tr("Bild speichern …"), {}, page_.page);
  connect(PictureAction, &QAction::triggered, this, &RecordingSaver::SavePicture);
  Menu->addAction(CopyAction);
  Menu->addAction(SaveAction);
  Menu->addAction(PictureAction);
  page_.diagram->setPopupMenu(Menu);

  // The context-menu key, and Shift+F10 where a keyboard has none: the focus is never on the
  // diagram itself, so the window passes them on while the page is shown.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
    QAction* popUp = PageAction(QString(), key, page_.page);
    connect(popUp, &QAction::triggered, this, &RecordingSaver::PopUpAtDiagram);
  }
}

void RecordingSaver::PopUpAtDiagram() {
  Menu->popup(page_.diagram->mapToGlobal(page_.diagram->rect().center()));
}

void RecordingSaver::Warn(const QString& text) const {
  context_.Dialogs.Warn(page_.page, text);
}

void RecordingSaver::SaveAs() {
  Save({});
}

bool RecordingSaver::SaveAndWait(const std::function<void()>& chosen) {
  if (!Save(chosen)) return false;
  context_.Saver.WaitForAll();
  return !HoldsUnsaved();
}

bool RecordingSaver::Save(const std::function<void()>& chosen) {
  QStringList filters{CsvFilter(), GermanCsvFilter(), TextFilter()};
  if (page_.recording->SavesSigrok()) filters << SigrokFilter();
  const SaveQuestion question{tr("Speichern unter"), context_.ProposedPath(page_.name, QStringLiteral("csv")),
                              filters, true};
  const SaveAnswer answer = context_.ChooseSavePath(context_.Dialogs, page_.page, question);
  if (answer.path.isEmpty()) return false;
  if (chosen) chosen();
  // The bytes are taken now, on this thread; the recording may grow while the disk works.
  const RecordingExport& recording = *page_.recording;
  const int count = recording.Model().Count();
  const QString filter = question.filters.value(answer.filter);
  QByteArray bytes = filter == TextFilter()        ? recording.Text().toUtf8()
                     : filter == GermanCsvFilter() ? recording.Csv(DecimalStyle::Comma)
                     : filter == SigrokFilter()    ? recording.Sigrok()
                                                   : recording.Csv(DecimalStyle::Point);
  if (filter == SigrokFilter() && bytes.isEmpty()) {
    Warn(tr("„%1“ konnte nicht gespeichert werden: die sigrok-Sitzung ließ sich nicht bilden.\n\nDie "
            "Aufzeichnung bleibt erhalten.")
             .arg(QDir::toNativeSeparators(answer.path)));
    return false;
  }
  context_.Saver.Save(answer.path, std::move(bytes),
                      [this, count, generation = generation_](const QString& path, const QString& error) {
                        if (!error.isEmpty()) {
                          Warn(tr("„%1“ konnte nicht gespeichert werden.\n%2\n\nDie Aufzeichnung "
                                  "bleibt erhalten.")
                                   .arg(QDir::toNativeSeparators(path), error));
                        } else if (generation == generation_) {
                          NoteSaved(count);
                        }
                      });
  return true;
}

void RecordingSaver::SavePicture() {
  // What the diagram shows now, cursor and all, at its own resolution.
  QImage picture = page_.diagram->ShownImage();
  const SaveQuestion question{
      tr("Bild speichern"), context_.ProposedPath(page_.name, QStringLiteral("png")), {PngFilter()}, true};
  const SaveAnswer answer = context_.ChooseSavePath(context_.Dialogs, page_.page, question);
  if (answer.path.isEmpty()) return;
  context_.Saver.SavePng(answer.path, std::move(picture), [this](const QString& path, const QString& error) {
    if (!error.isEmpty())
      Warn(tr("„%1“ konnte nicht gespeichert werden.\n%2").arg(QDir::toNativeSeparators(path), error));
  });
}

void RecordingSaver::NoteStarted() {
  saved_ = 0;
  copied_ = 0;
  copiedText_.clear();
  ++generation_;
}

void RecordingSaver::NoteSaved(int count) {
  saved_ = std::max(saved_, count);
}

void RecordingSaver::NoteCopied(int count, const QString& text) {
  copied_ = count;
  copiedText_ = text;
}

// A copy counts while the clipboard still holds it (nothing copied since, here or elsewhere; a
// clipboard manager that took it over holds the same text) and keeps it after the program ends.
bool RecordingSaver::HoldsUnsaved() const {
  const Recording& recording = page_.recording->Model();
  if (recording.Running()) return true;
  const int count = recording.Count();
  if (count <= saved_) return false;
  return count > copied_ || !context_.ClipboardOutlivesProgram() ||
         QGuiApplication::clipboard()->text() != copiedText_;
}
