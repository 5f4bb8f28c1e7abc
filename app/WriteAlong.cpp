#include "WriteAlong.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>

#include "ChannelTable.h"
#include "FileErrorText.h"
#include "RecordingSaver.h"
#include "TimeRecording.h"

QString WriteAlongFailureText(const AppendFile::Result& failure) {
  if (failure.status == AppendFile::Status::HeaderDiffers)
    return WriteAlong::tr(
        "die Datei hat eine andere Kopfzeile (andere Spalten, Einheiten oder Trennzeichen?) und "
        "bleibt, wie sie ist");
  if (failure.error != 0) return QString::fromStdString(FileErrorText(failure.error, FileAccess::Write));
  return WriteAlong::tr("die Datei lässt sich nicht beschreiben");
}

WriteAlong::WriteAlong(const TimeRecording& recording, const ChannelTable& units, QWidget& page,
                       RecordingSaver& saver, SaveContext& context, QLabel& label, QObject* parent)
    : QObject(parent),
      recording_(recording),
      units_(units),
      page_(page),
      saver_(saver),
      context_(context),
      label_(label) {
  Action = new QAction(tr("In Datei mitschreiben …"), &page);
  Action->setCheckable(true);
  saver_.Menu->addSeparator();
  saver_.Menu->addAction(Action);
  connect(Action, &QAction::toggled, this, &WriteAlong::Toggled);

  flushTimer_.setInterval(1000);
  connect(&flushTimer_, &QTimer::timeout, this, &WriteAlong::Flush);
  ShowState();
}

void WriteAlong::Toggled(bool on) {
  if (on == IsOn()) return;
  if (on && !TurnOn()) {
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
  const DecimalStyle style =
      question.filters.value(answer.filter) == GermanCsvFilter() ? DecimalStyle::Comma : DecimalStyle::Point;
  rows_ = TimeCsvRows(style, units_);
  const AppendFile::Result opened =
      file_.Open(QFile::encodeName(answer.path).toStdString(), rows_.Header(),
                 [this](std::string_view line) { return rows_.IsWholeRow(line); });
  if (opened.status != AppendFile::Status::Ok) {
    context_.Dialogs.Warn(&page_,
                          tr("In „%1“ kann nicht mitgeschrieben werden: %2.")
                              .arg(QDir::toNativeSeparators(answer.path), WriteAlongFailureText(opened)));
    return false;
  }
  context_.WriteAlongPath = answer.path;
  dirty_ = true;  // the header, and perhaps a cut torn line
  flushTimer_.start();
  // A recording under way goes in from its first sample.
  if (recording_.Running())
    for (int index = 0; index < recording_.Count() && IsOn(); ++index) Append(index);
  return IsOn();
}

void WriteAlong::TurnOff() {
  flushTimer_.stop();
  file_.Close();  // flushes
  dirty_ = false;
  context_.WriteAlongPath.clear();
}

void WriteAlong::SampleStored(int index) {
  if (IsOn()) Append(index);
}

bool WriteAlong::Append(int index) {
  row_.clear();
  AppendTimeCsvRow(row_, rows_, recording_.At(index), recording_.ClockStartUtc());
  const AppendFile::Result written = file_.Append(row_);
  if (written.status != AppendFile::Status::Ok) {
    Fail(written);
    return false;
  }
  dirty_ = true;
  saver_.NoteSaved(index + 1);
  return true;
}

void WriteAlong::Flush() {
  if (!IsOn() || !dirty_) return;
  const AppendFile::Result flushed = file_.SyncInBackground();
  if (flushed.status != AppendFile::Status::Ok) return Fail(flushed);
  dirty_ = false;
}

// The recording goes on in memory; the file keeps the whole rows written so far.
void WriteAlong::Fail(const AppendFile::Result& failure) {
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
  label_.setVisible(IsOn());
  label_.setText(IsOn() ? tr("Mitschreiben: %1").arg(QFileInfo(context_.WriteAlongPath).fileName())
                        : QString());
  label_.setToolTip(QDir::toNativeSeparators(context_.WriteAlongPath));
  label_.setAccessibleName(label_.text());
}
