/*
 * Switches writing along on and off from a checkable menu entry and keeps entry, label and shared
 * path in step with the file. Toggled leads to TurnOn, which asks for a file, opens it and then
 * subscribes the rows, or to TurnOff, which undoes this in reverse. Whether the file is open is
 * the one mark of being on. A write that fails later comes in through file_'s callback to Fail,
 * which switches off by the same TurnOff before it warns.
 */
#include "WriteAlong.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>

#include "ChannelTable.h"
#include "FileErrorText.h"
#include "RecordingCsv.h"
#include "RecordingSaver.h"

// Gives a clause without a full stop, as the callers set it into a sentence after a colon. A
// differing header is told by the status, so it is tested before the errno value; the general text
// is left for a failure with neither.
QString WriteAlongFailureText(const AppendFile::Result& failure) {
  if (failure.status == AppendFile::Status::HeaderDiffers)
    return WriteAlong::tr(
        "die Datei hat eine andere Kopfzeile (andere Spalten, Einheiten oder Trennzeichen?) und "
        "bleibt, wie sie ist");
  if (failure.error != 0) return QString::fromStdString(FileErrorText(failure.error, FileAccess::Write));
  return WriteAlong::tr("die Datei lässt sich nicht beschreiben");
}

QString LockHeldText(const LockHolder& holder) {
  QString who = WriteAlong::tr("ein anderes Programm");
  if (holder.pid == QCoreApplication::applicationPid()) {
    who = WriteAlong::tr("das Protokoll dieses Programms");
  } else if (holder.pid != 0) {
    // Built up from what the lock tells: application "boxlog", PID 4711 and host "labor" give
    // "boxlog (PID 4711) auf labor". With PID 0 the holder stays "ein anderes Programm".
    who = WriteAlong::tr("%1 (PID %2)")
              .arg(holder.application.isEmpty() ? WriteAlong::tr("ein Programm") : holder.application)
              .arg(holder.pid);
    if (!holder.host.isEmpty()) who = WriteAlong::tr("%1 auf %2").arg(who, holder.host);
  }
  return WriteAlong::tr("%1 schreibt schon in die Datei, und zwei Schreiber würden ihre Zeilen mischen")
      .arg(who);
}

// file_ is declared before rows_, so it exists when rows_ is given it and is destroyed after it.
WriteAlong::WriteAlong(const TimeRecording& recording, const ChannelTable& units, QWidget& page,
                       RecordingSaver& saver, SaveContext& context, QLabel& label, QObject* parent)
    : QObject(parent),
      units_(units),
      page_(page),
      saver_(saver),
      context_(context),
      label_(label),
      file_([this](const AppendFile::Result& failure) { Fail(failure); }),
      rows_(recording, file_) {
  Action = new QAction(tr("In Datei mitschreiben …"), &page);
  Action->setCheckable(true);
  saver_.Menu->addSeparator();
  saver_.Menu->addAction(Action);
  connect(Action, &QAction::toggled, this, &WriteAlong::Toggled);
  // Rows that went into the file count as saved for the saver too.
  connect(&rows_, &TimeRecordingRows::Taken, this, [this](int count) { saver_.NoteSaved(count); });
  ShowState();
}

void WriteAlong::Toggled(bool on) {
  // The entry may be set to what already holds; opening or closing a second time is avoided here.
  if (on == IsOn()) return;
  if (on && !TurnOn()) {
    // The user cancelled or the file could not be used: the entry loses its check mark without
    // calling Toggled again.
    const QSignalBlocker quiet(Action);
    Action->setChecked(false);
  }
  if (!on) TurnOff();
  ShowState();
}

bool WriteAlong::TurnOn() {
  const SaveQuestion question{tr("In Datei mitschreiben"),
                              context_.ProposedPath(saver_.Page().name, QStringLiteral("csv")),
                              {CsvFilter(), GermanCsvFilter()},
                              false};  // an existing log with the same header is continued
  const SaveAnswer answer = context_.Dialogs.AskSaveFile(&page_, question);
  if (answer.path.isEmpty()) return false;
  context_.NoteChosen(answer.path);
  // The answer's filter is an index into the question's list; anything but the German filter gives
  // the decimal point.
  const DecimalStyle style =
      question.filters.value(answer.filter) == GermanCsvFilter() ? DecimalStyle::Comma : DecimalStyle::Point;
  const AppendFile::Result opened = file_.Open(answer.path.toStdString(), TimeCsvRows(style, units_));
  if (opened.status != AppendFile::Status::Ok) {
    // A lock held by another writer is asked for first, since its holder can be named.
    const QString reason = file_.LockHeld() ? LockHeldText(file_.Holder()) : WriteAlongFailureText(opened);
    context_.Dialogs.Warn(&page_, tr("In „%1“ kann nicht mitgeschrieben werden: %2.")
                                      .arg(QDir::toNativeSeparators(answer.path), reason));
    return false;
  }
  // Set before Subscribe, because Fail takes the file's name from here if a write fails from then
  // on.
  context_.WriteAlongPath = answer.path;
  return rows_.Subscribe();  // a recording under way goes in from its first sample
}

void WriteAlong::TurnOff() {
  // The rows stop before the file closes, so that none is handed to a closed file.
  rows_.Unsubscribe();
  file_.Close();  // flushes
  context_.WriteAlongPath.clear();
}

// The recording goes on in memory; the file keeps the whole rows written so far.
void WriteAlong::Fail(const AppendFile::Result& failure) {
  // Copied first: TurnOff clears the path, and the warning below still names it.
  const QString path = context_.WriteAlongPath;
  TurnOff();
  {
    const QSignalBlocker quiet(Action);
    Action->setChecked(false);
  }
  ShowState();
  context_.Dialogs.Warn(&page_, tr("In „%1“ kann nicht weiter mitgeschrieben werden: %2.\n\n"
                                   "Die Aufzeichnung läuft weiter und bleibt erhalten: alle Messwerte stehen "
                                   "im Zeit-Diagramm, bis zum nächsten Start oder bis zum Beenden. Mit "
                                   "„Speichern unter …“ lassen sie sich ganz in eine andere Datei sichern; "
                                   "die Datei behält die Zeilen, die vor dem Fehler geschrieben waren.")
                                    .arg(QDir::toNativeSeparators(path), WriteAlongFailureText(failure)));
}

void WriteAlong::ShowState() {
  // Reads both the file and the shared path, so it has to run after these have changed, not
  // before.
  label_.setVisible(IsOn());
  label_.setText(IsOn() ? tr("Mitschreiben: %1").arg(QFileInfo(context_.WriteAlongPath).fileName())
                        : QString());
  label_.setToolTip(QDir::toNativeSeparators(context_.WriteAlongPath));
  label_.setAccessibleName(label_.text());
}
