/*
 * Reads a recording on a thread of its own, draws it with a Y range per unit and saves it as a
 * sigrok session. Open starts the reader, ReadingEnded takes its result and Show makes it the
 * page's file, setting samples_, axes_ and colours_, which share the file's channel indices. Later
 * changes to the Y ranges or the shown channels end in ShowAxes, which hands them to the diagram
 * and the view and repaints; DiagramPainted then draws the curves. While settingUpAxes_ is set,
 * that drawing is held back.
 */
#include "FilePage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <new>

#include "ChannelTable.h"
#include "CurveCursor.h"
#include "Diagram.h"
#include "DiagramCursor.h"
#include "DiagramYZoom.h"
#include "DiagramZoom.h"
#include "ElidedLabel.h"
#include "FileChannelColours.h"
#include "FileValueText.h"
#include "MeasurementsTable.h"
#include "OpenFileAgain.h"
#include "PageTools.h"
#include "RecordingSaver.h"
#include "SigrokSession.h"
#include "WallClockAxis.h"
#include "WholeFileSaver.h"

namespace {

// The file's line beside the buttons, shorter while the progress bar stands at its end.
constexpr int kLabelLeft = 272;
constexpr int kLabelWidth = 352;

// A session larger than this unpacked is saved only when the user says so: sigrok's readers hold
// it whole in memory. A day's log at 10 ms is a quarter of it.
constexpr std::uint64_t kLargeSessionBytes = std::uint64_t{1} << 30;

// Rounded to whole seconds before it is split, so that the parts carry: 3725.6 s become 3726 and
// read 1:02:06. Hours are not turned into days, 90000 s read 25:00:00. For a file without times
// the first argument is the count of its rows.
QString SpanText(double seconds, bool rows) {
  if (rows) return FilePage::tr("%n Punkte", nullptr, static_cast<int>(seconds));
  const auto whole = static_cast<qint64>(std::llround(seconds));
  return QStringLiteral("%1:%2:%3")
      .arg(whole / 3600)
      .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The order of building counts: the zoom, the Y zoom and the view are given the diagram, the
// cursor source is given the view, and the cursor is given both the diagram and that source.
FilePage::FilePage(const ChannelTable& channels, QWidget* parent) : WindowPage(parent), channels_(channels) {
  setObjectName(QStringLiteral("filePage"));
  toolPanel_ = MakeToolPanel("fileToolPanel", this);
  openButton_ = new QPushButton(tr("Ö&ffnen …"), toolPanel_);
  openButton_->setObjectName(QStringLiteral("openButton"));
  openButton_->setGeometry(4, 4, 73, 25);
  openButton_->setToolTip(tr("Eine Aufzeichnung, ein Protokoll oder eine sigrok-Sitzung öffnen (Strg+O)"));
  connect(openButton_, &QPushButton::clicked, this, &FilePage::AskAndOpen);
  saveButton_ = new QPushButton(tr("&Speichern unter …"), toolPanel_);
  saveButton_->setObjectName(QStringLiteral("saveButton"));
  saveButton_->setGeometry(81, 4, 110, 25);
  saveButton_->setToolTip(tr("Die geöffnete Datei als sigrok-Sitzung speichern (Strg+Umschalt+S)"));
  saveButton_->setEnabled(false);
  connect(saveButton_, &QPushButton::clicked, this, &FilePage::AskAndSave);
  // Ctrl+S saves the recording on the time and XY pages; here the file shown is saved as another
  // file, hence "save as". The shortcut works in the whole window while the page is shown.
  saveAction_ = new QAction(tr("Speichern unter …"), this);
  saveAction_->setObjectName(QStringLiteral("saveAction"));
  saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  saveAction_->setShortcutContext(Qt::WindowShortcut);
  // Disabled like the button until Show has a file to save; the two are enabled together there.
  saveAction_->setEnabled(false);
  addAction(saveAction_);
  connect(saveAction_, &QAction::triggered, this, &FilePage::AskAndSave);

  // The channels to show, each an entry to tick.
  channelsButton_ = new QToolButton(toolPanel_);
  channelsButton_->setObjectName(QStringLiteral("channelsButton"));
  channelsButton_->setText(tr("&Kanäle"));
  channelsButton_->setToolTip(tr("Kanäle zeigen und verbergen"));
  channelsButton_->setGeometry(197, 4, 71, 25);
  channelsButton_->setPopupMode(QToolButton::InstantPopup);
  channelsButton_->setEnabled(false);
  channelsMenu_ = new QMenu(tr("Kanäle"), this);
  channelsMenu_->setObjectName(QStringLiteral("channelsMenu"));
  channelsButton_->setMenu(channelsMenu_);

  fileLabel_ = new ElidedLabel(tr("Keine Datei geöffnet"), toolPanel_);
  fileLabel_->setObjectName(QStringLiteral("fileLabel"));
  fileLabel_->setGeometry(kLabelLeft, 4, kLabelWidth, 25);
  fileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  progressBar_ = new QProgressBar(toolPanel_);
  progressBar_->setObjectName(QStringLiteral("fileProgress"));
  progressBar_->setGeometry(400, 10, 137, 13);
  // Thousandths of the file rather than bytes, so that the size of a large file need not fit the
  // bar's int range.
  progressBar_->setRange(0, 1000);
  progressBar_->setTextVisible(false);
  progressBar_->setAccessibleName(tr("Lesefortschritt"));
  progressBar_->hide();
  cancelButton_ = new QPushButton(tr("Abbrechen"), toolPanel_);
  cancelButton_->setObjectName(QStringLiteral("cancelReading"));
  cancelButton_->setGeometry(545, 4, 80, 25);
  cancelButton_->hide();
  connect(cancelButton_, &QPushButton::clicked, this, &FilePage::StopReading);

  diagram_ = MakeRecordingDiagram("fileDiagram", this);
  diagram_->setCaptionX(tr("t in s"));
  diagram_->setCaptionY(tr("U in V"));
  diagram_->setXmax(10);
  diagram_->OnPainted = [this](QObject*) { DiagramPainted(); };
  diagram_->setLabelsFollowStep(true);
  LayOutRecordingPage(this, toolPanel_, diagram_);
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("fileDiagramMenu"));
  // The same action as the shortcut's, so that enabling it once serves both.
  menu_->addAction(saveAction_);
  diagram_->setPopupMenu(menu_);
  // Zoom, pan and the cursor as on the time page; each channel in its colour, named in the legend.
  zoom_ = new DiagramZoom(*diagram_);
  // The Y axes' keys and mouse (DiagramYZoom.h), on this page's Y scale per unit; Home shows the
  // whole file with the axes it opened with.
  yZoom_ = new DiagramYZoom(*diagram_,
                            {.ShowWhole =
                                 [this] {
                                   // The X range has to be widened first: FitToData takes the rows
                                   // in view, and the other way round the Y ranges would fit only
                                   // the part that was zoomed to.
                                   zoom_->ShowWhole();
                                   FitToData(false);
                                 },
                             .Fit = [this] { FitToData(); },
                             .Zoom = [this](double factor, double share) { ZoomY(factor, share); },
                             .Pan = [this](int steps) { PanY(steps); }},
                            tr("Ganze Datei"), tr("Die ganze Datei, die Y-Achsen wie beim Öffnen"),
                            QStringLiteral("wholeFileAction"));
  yZoom_->AddEntries(*menu_);
  menu_->addSeparator();
  menu_->addMenu(channelsMenu_);
  measurements_ = new MeasurementsTable(*this, [this] { Measure(); });
  menu_->addAction(measurements_->ShowAction());
  view_ = std::make_unique<CurveView>(*diagram_, CurveDrawing::Columns);
  cursorSource_ =
      std::make_unique<CurveCursorSource>(*view_, [this](std::size_t row) { return CursorTexts(row); });
  cursor_ = std::make_unique<DiagramCursor>(*diagram_, *cursorSource_);
  connect(cursor_.get(), &DiagramCursor::Stepped, this,
          [this](int index) { zoom_->Reveal(samples_->XOf(static_cast<std::size_t>(index))); });

  // The reader only counts bytes in the job; the page looks at the count ten times a second while
  // the reading lasts.
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(100);
  connect(progressTimer_, &QTimer::timeout, this, &FilePage::ShowProgress);
  // A channel renamed or recoloured: the columns written from it follow.
  connect(&channels_, &ChannelTable::Changed, this, [this] {
    // The names and colours go into the menu, the legend and the curves, so all are made anew. The
    // shown channels and their ranges stay as they are.
    if (!samples_) return;
    colours_ = FileChannelColours(samples_->channels, channels_);
    MakeChannelActions();
    ShowAxes();
  });
}

FilePage::~FilePage() {
  Release();
}

// Ends a reading that is under way and blocks until its thread has stopped, since a QThread must
// not be deleted while it runs. Whenever reader_ is set, job_ is too, as Open sets both and
// ReadingEnded clears both.
void FilePage::Release() {
  if (!reader_) return;
  job_->progress.cancel = true;
  reader_->wait();
  delete reader_;
  reader_ = nullptr;
}

void FilePage::AskAndOpen() {
  const QString path = Dialogs.AskOpenFile(this, tr("Öffnen"),
                                           {tr("Aufzeichnungen und Protokolle (*.csv *.txt *.sr)"),
                                            tr("sigrok-Sitzungen (*.sr)"), tr("Alle Dateien (*)")});
  if (!path.isEmpty()) Open(path);
}

// A reading under way gives way to the new one, but the file shown stays on the page until the new
// one has been read. A failed or cancelled opening therefore leaves it in place.
void FilePage::Open(const QString& path) {
  Release();
  job_ = std::make_shared<Job>();
  job_->path = path;
  job_->size = QFileInfo(path).size();
  // The thread holds the job by a shared_ptr of its own and does not touch the page. While it runs
  // the page uses only the job's progress; the result is read after the thread has finished.
  reader_ = QThread::create([job = job_] {
    try {
      job->result = OpenFileAgain(job->path, &job->progress);
    } catch (const std::bad_alloc&) {
      // An exception leaving the thread's function would end the program. It becomes an error text
      // in a fresh result, which ReadingEnded reports like the reader's own errors.
      job->result = FileRead{};
      job->result.error = tr("Die Datei ist zu groß für den Speicher dieses Rechners.");
    }
  });
  connect(reader_, &QThread::finished, this, &FilePage::ReadingEnded);
  fileLabel_->setText(tr("%1 wird gelesen …").arg(QFileInfo(path).fileName()));
  // Ends at 272 + 122 = 394, clear of the progress bar that begins at 400. ReadingEnded gives the
  // full width back.
  fileLabel_->setGeometry(kLabelLeft, 4, kLabelWidth - 230, 25);
  progressBar_->setValue(0);
  progressBar_->show();
  cancelButton_->show();
  progressTimer_->start();
  reader_->start();
}

void FilePage::ShowProgress() {
  // An empty or missing file has size 0, which would be divided by below.
  if (!job_ || job_->size <= 0) return;
  // 3,000,000 of 12,000,000 bytes give 250. The size was taken before reading began, so a log
  // still being written can yield more bytes than that; the bar then stays at 1000.
  progressBar_->setValue(
      static_cast<int>(std::min<std::int64_t>(1000, job_->progress.bytesRead * 1000 / job_->size)));
}

// Only asks the thread to stop and does not wait. The end comes through ReadingEnded as for any
// other reading, which also puts the tools back.
void FilePage::StopReading() {
  if (job_) job_->progress.cancel = true;
}

void FilePage::ReadingEnded() {
  // A finished signal is queued to the window's thread and may arrive after Release has deleted
  // its reader. It then finds no reader, or a newer one, which is taken up only if it has finished
  // too.
  if (!reader_ || !reader_->isFinished()) return;
  // Deleted later, because this runs in answer to the thread's own signal; Release can delete at
  // once, having waited.
  reader_->deleteLater();
  reader_ = nullptr;
  progressTimer_->stop();
  progressBar_->hide();
  cancelButton_->hide();
  fileLabel_->setGeometry(kLabelLeft, 4, kLabelWidth, 25);
  // Moved out of the page first, so that a slot of Opened or OpenFailed that opens another file
  // can set a new job_ while this one is still in use here.
  const std::shared_ptr<Job> job = std::move(job_);
  if (job->result.file) return Show(std::make_unique<OpenedFile>(std::move(*job->result.file)), job->path);
  // Open has overwritten the label's text; the tool tip still holds the line of the file that
  // stays shown.
  fileLabel_->setText(shownPath_.isEmpty() ? tr("Keine Datei geöffnet") : fileLabel_->toolTip());
  // The user's own cancelling brings neither a warning nor OpenFailed.
  if (job->result.cancelled) return;
  const QString message =
      tr("%1 lässt sich nicht öffnen.\n\n%2").arg(QFileInfo(job->path).fileName(), job->result.error);
  Dialogs.Warn(this, message);
  emit OpenFailed(job->path, job->result.error);
}

void FilePage::Show(std::unique_ptr<OpenedFile> samples, const QString& path) {
  cursor_->Hide();
  // The view holds a plain pointer to the rows, so it gets the new ones before the assignment
  // below lets go of the old file. The cursor is hidden before that, as its index belongs to the
  // old rows.
  view_->SetRows(samples.get());
  samples_ = std::move(samples);
  shownPath_ = path;
  const OpenedFile& file = *samples_;
  const bool rows = file.Times().Empty();
  QStringList names;
  for (const FileChannel& channel : file.channels) names << channel.name;
  QString text = tr("%1 · %2 · %3")
                     .arg(QFileInfo(path).fileName(),
                          SpanText(rows ? static_cast<double>(file.Rows()) : FileAxisLength(file), rows),
                          names.join(QStringLiteral(", ")));
  if (file.firstUtc)
    text += tr(" · ab %1")
                .arg(QLocale().toString(
                    QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       file.firstUtc->time_since_epoch())
                                                       .count()),
                    QLocale::ShortFormat));
  if (file.tornLine) text += tr(" · letzte Zeile abgeschnitten, nicht gelesen");
  fileLabel_->setText(text);
  fileLabel_->setToolTip(text);

  // Each of the diagram's setters below repaints at once when its value changes; the curves, a
  // whole file's, are drawn once, by the repaint at the end.
  settingUpAxes_ = true;
  diagram_->setCaptionX(rows ? tr("Punkt") : file.firstUtc ? tr("Uhrzeit") : tr("t in s"));
  // The start time is copied into the function, which stays with the diagram after this call. A
  // file without a start time has to clear it, or the last file's clock times would remain.
  if (file.firstUtc)
    diagram_->XTicks = [first = *file.firstUtc](const DiagramTickRoom& room) {
      return WallClockAxis(first, room).ticks;
    };
  else
    diagram_->XTicks = nullptr;
  saveButton_->setEnabled(true);
  saveAction_->setEnabled(true);
  diagram_->setXmin(0);
  diagram_->setXmax(FileAxisLength(file));
  // Grid lines at round values, about ten of them (a tenth of a 0.29 s file would be 0.029 s);
  // a file without times counts whole rows.
  diagram_->setXdiv(std::max(RoundStep(FileAxisLength(file) / 10), rows ? 1.0 : 0.0));
  zoom_->SetNarrowestSpan(FileNarrowestSpan(file));
  // Every channel shown, each unit on its values' whole range.
  axes_ = FileAxes();
  // The new FileAxes has no units yet, so that SetShown finds no range of the last file to carry
  // over for a unit both files have, such as V.
  axes_.SetShown(file, std::vector<bool>(file.channels.size(), true));
  axes_.Fit(file, 0, file.Rows(), false);
  // Needed before the next two calls: the menu's swatches and the legend both read colours_.
  colours_ = FileChannelColours(file.channels, channels_);
  MakeChannelActions();
  // Without a repaint of its own, since settingUpAxes_ would keep the curves out of it; the
  // Invalidate below comes after the flag is cleared.
  ShowAxes(false);
  settingUpAxes_ = false;
  diagram_->Invalidate();
  emit Opened(path);
}

void FilePage::AskAndSave() {
  if (!samples_ || !saving_) return;
  const QFileInfo shown(shownPath_);
  // An XY recording's points follow no time; a session at a made-up rate would tell its readers
  // that they were taken a second apart. The XY page offers no session for them either.
  if (samples_->Times().Empty())
    return Dialogs.Warn(
        this, tr("„%1“ ist eine XY-Aufzeichnung: Ihre Punkte haben keine Zeiten, eine sigrok-Sitzung "
                 "braucht aber eine Abtastrate. Sie lässt sich daher nicht als sigrok-Sitzung speichern.")
                  .arg(shown.fileName()));
  // The folder saved to last goes before the shown file's own. Only the last suffix is replaced,
  // so day.1.csv is offered as day.1.sr.
  const QString folder = saving_->LastFolder.isEmpty() ? shown.absolutePath() : saving_->LastFolder;
  const SaveQuestion question{tr("Speichern unter"),
                              QDir(folder).filePath(shown.completeBaseName() + QStringLiteral(".sr")),
                              {SigrokFilter()},
                              true};
  const SaveAnswer answer = saving_->ChooseSavePath(Dialogs, this, question);
  if (answer.path.isEmpty()) return;
  // Worked out here, for the question before writing (50 ms for a day's log at 10 ms).
  auto layout = std::make_shared<const SigrokLayout>(SigrokLayoutFor(*samples_));
  // The question and the writer share this one layout, so the size the user agrees to is that of
  // the session written.
  if (!ConfirmLargeSession(*layout, answer.path)) return;
  // Packed and written on the saver's thread as the samples are made: a day's log takes seconds,
  // and a gap held sample by sample may be gigabytes unpacked. The samples stay with it even when another
  // file is opened meanwhile.
  saving_->Saver.SaveWith(
      answer.path,
      [samples = samples_, layout](const QString& path) {
        // A layout at 0 Hz cannot be written as a session; it ends in an error text before a file
        // is begun.
        if (layout->hertz == 0) return tr("Die sigrok-Sitzung ließ sich nicht bilden.");
        try {
          return WriteWholeFileWith(path, [&](int fd) { return WriteSigrokSession(fd, *samples, *layout); });
        } catch (const std::bad_alloc&) {
          return tr("Die Datei ist zu groß für den Speicher dieses Rechners.");
        }
      },
      [page = QPointer<FilePage>(this)](const QString& path, const QString& error) {
        // The page may have been closed while the file was written; the QPointer is then null and
        // there is no one to tell.
        if (!page) return;
        if (!error.isEmpty())
          page->Dialogs.Warn(
              page,
              tr("„%1“ konnte nicht gespeichert werden.\n%2").arg(QDir::toNativeSeparators(path), error));
        // Sent after a failure as well; a receiver tells the two apart by whether the error is
        // empty.
        emit page->Saved(path, error);
      });
}

bool FilePage::ConfirmLargeSession(const SigrokLayout& layout, const QString& path) {
  const std::uint64_t unpacked = SigrokUnpackedBytes(*samples_, layout);
  // Up to 1,073,741,823 bytes unpacked the session is saved without a question.
  if (unpacked < kLargeSessionBytes) return true;
  // Taken from the layout, since the values that fill gaps make a session longer than the file's
  // own rows.
  const std::uint64_t samples = layout.SamplesPerChannel(samples_->Rows());
  const QLocale locale;
  QString text =
      tr("Die sigrok-Sitzung „%1“ wird sehr groß: %2 Werte je Kanal, ausgepackt %3. PulseView "
         "und sigrok-cli lesen eine Sitzung ganz in den Speicher.")
          .arg(QFileInfo(path).fileName(), locale.toString(static_cast<qulonglong>(samples)),
               locale.formattedDataSize(static_cast<qint64>(unpacked), 1, QLocale::DataSizeSIFormat));
  if (!samples_->GapsBefore().empty())
    text +=
        QLatin1Char(' ') + tr("sigrok kennt nur eine feste Abtastrate: Jede Lücke der Datei wird Wert für "
                              "Wert mit dem Wert vor ihr gefüllt.");
  // A different measure from the question's limit: what the columns would take once read back,
  // against what a file may take here. It only adds a sentence; the user may still save.
  if (SigrokColumnsBytes(samples, samples_->channels.size(), static_cast<double>(layout.hertz)) >
      SigrokMemoryBudget())
    text += QLatin1Char(' ') + tr("Diese Seite öffnet sie nicht wieder, sie bräuchte mehr Speicher, als eine "
                                  "Datei hier belegen darf.");
  return Dialogs.Confirm(this, text + QStringLiteral("\n\n") + tr("Trotzdem speichern?"), tr("Speichern"));
}

// The curves are not part of what the diagram paints itself, so they are drawn again after each of
// its paints. Measuring here as well keeps the table on the rows in view after a zoom or pan.
void FilePage::DiagramPainted() {
  if (!samples_ || settingUpAxes_) return;
  view_->Draw();
  Measure();
}

void FilePage::Measure() {
  // Nothing is worked out for a hidden table, as the statistics and periods would otherwise be
  // taken again with each paint.
  if (!samples_ || !measurements_->isVisible()) return;
  // Asked for a single column over the shown X range, ColumnRows gives the bounds of the rows in
  // view: the first, and the end just past the last.
  const std::vector<std::size_t> bounds =
      ColumnRows(*samples_, diagram_->ShownXmin(), diagram_->ShownXmax(), 1);
  const std::pair<std::size_t, std::size_t> rows{bounds.front(), bounds.back()};
  std::vector<MeasuredChannel> measured;
  for (const Curve& curve : view_->Curves()) {
    const std::size_t c = curve.Channel;
    const FileChannel& channel = samples_->channels[c];
    // A channel's own count of decimals goes first. Where it has none, values held as thousandths
    // get 3 and others pass on -1.
    const bool thousandths = samples_->Values(c).HoldsThousandths();
    measured.push_back({.name = channel.name,
                        .unit = channel.unit,
                        .decimals = channel.decimals >= 0 ? channel.decimals
                                    : thousandths         ? 3
                                                          : -1,
                        .statistics = StatisticsOf(*samples_, c, rows.first, rows.second),
                        .period = PeriodOf(*samples_, c, rows.first, rows.second)});
  }
  measurements_->Show(measured);
}

std::vector<Curve> FilePage::Curves() const {
  std::vector<Curve> curves;
  if (!samples_) return curves;
  for (std::size_t c = 0; c < samples_->channels.size(); ++c) {
    if (!axes_.Shown()[c]) continue;
    const FileAxes::Mapping mapping = axes_.MappingOf(*samples_, c);
    Curve& curve = curves.emplace_back();
    // Hidden channels are skipped, so a curve's place in the list is not its channel's index: with
    // channel 0 hidden, the first curve is channel 1. Measure and CursorTexts look the channel up
    // by this field.
    curve.Channel = c;
    curve.Colour = colours_[c];
    curve.Scale = mapping.Scale;
    curve.Offset = mapping.Offset;
  }
  return curves;
}

std::vector<LegendEntry> FilePage::CursorTexts(std::size_t row) const {
  const QLocale locale;
  const double x = samples_->XOf(row);
  // A clock of up to 1000 ticks a second is told apart by three decimals; a finer one gets six.
  const int decimals = samples_->Times().TicksPerSecond() > 1000 ? 6 : 3;
  std::vector<LegendEntry> texts;
  texts.push_back({samples_->Times().Empty() ? tr("Punkt %1").arg(row + 1)
                                             : tr("t = %1 s").arg(SecondsText(x, decimals, locale)),
                   diagram_->ColorText()});
  // The time of day as well where the file says when it began.
  if (samples_->firstUtc && !samples_->Times().Empty())
    texts.push_back({WallClockText(*samples_->firstUtc, x, decimals), diagram_->ColorText()});
  // Only the shown channels, in the order of the curves. The values come straight from the file's
  // columns and not through Scale and Offset, so each reads in its own unit.
  for (const Curve& curve : view_->Curves()) {
    const FileChannel& channel = samples_->channels[curve.Channel];
    const SampleColumn& values = samples_->Values(curve.Channel);
    texts.push_back(
        {tr("%1 = %2 %3").arg(channel.name, ValueText(channel, values, values.At(row), locale), channel.unit),
         curve.Colour});
  }
  return texts;
}

QString FilePage::UnitCaption(const QString& unit) const {
  if (unit == QLatin1String("V")) return tr("U in V");
  // The channel's name where it is the unit's only one shown, else the unit alone.
  QStringList names;
  for (std::size_t c = 0; c < samples_->channels.size(); ++c)
    if (axes_.Shown()[c] && samples_->channels[c].unit == unit) names << samples_->channels[c].name;
  return names.size() == 1 ? tr("%1 in %2").arg(names.front(), unit) : tr("in %1").arg(unit);
}

void FilePage::MakeChannelActions() {
  // Clearing deletes the old entries together with their connections. The menu itself is kept,
  // because the button and the diagram's menu both hold it.
  channelsMenu_->clear();
  const OpenedFile& file = *samples_;
  for (std::size_t c = 0; c < file.channels.size(); ++c) {
    const FileChannel& channel = file.channels[c];
    QPixmap swatch(12, 12);
    swatch.fill(ToQColor(colours_[c]));
    QAction* action = channelsMenu_->addAction(
        QIcon(swatch),
        channel.unit == QLatin1String("V") ? channel.name : tr("%1 in %2").arg(channel.name, channel.unit));
    action->setObjectName(QStringLiteral("showChannel%1").arg(c + 1));
    action->setCheckable(true);
    // Ticked before the signal is connected, or building the menu would call ShowChannel. The
    // entries stand in channel order, hidden ones included, and ShowChannel finds them by that
    // index.
    action->setChecked(axes_.Shown()[c]);
    connect(action, &QAction::toggled, this, [this, c](bool on) { ShowChannel(c, on); });
  }
  channelsButton_->setEnabled(!file.channels.empty());
}

void FilePage::ShowChannel(std::size_t channel, bool shown) {
  // A channel already in the wanted state ends the call here, before any range is touched or
  // anything is repainted.
  if (!samples_ || channel >= samples_->channels.size() || axes_.Shown()[channel] == shown) return;
  std::vector<bool> channels = axes_.Shown();
  channels[channel] = shown;
  axes_.SetShown(*samples_, std::move(channels));
  // A unit shown anew gets the range of its values in view; the others keep theirs.
  const std::vector<std::size_t> rows =
      ColumnRows(*samples_, diagram_->ShownXmin(), diagram_->ShownXmax(), 1);
  axes_.Fit(*samples_, rows.front(), rows.back(), false, true);
  const QList<QAction*> actions = channelsMenu_->actions();
  if (channel < static_cast<std::size_t>(actions.size()) &&
      actions[static_cast<qsizetype>(channel)]->isChecked() != shown) {
    // When the call did not come from the menu, the entry's tick has to follow. Its signal is
    // blocked so that this does not call ShowChannel again.
    const QSignalBlocker quiet(actions[static_cast<qsizetype>(channel)]);
    actions[static_cast<qsizetype>(channel)]->setChecked(shown);
  }
  ShowAxes();
}

void FilePage::FitToData(bool closely) {
  if (!samples_) return;
  const std::vector<std::size_t> rows =
      ColumnRows(*samples_, diagram_->ShownXmin(), diagram_->ShownXmax(), 1);
  axes_.Fit(*samples_, rows.front(), rows.back(), closely);
  ShowAxes();
}

void FilePage::ZoomY(double factor, double share) {
  if (!samples_) return;
  // A share from beyond the plot counts as its edge, 1.2 as 1, so the value that stays in place is
  // one within the range.
  axes_.Zoom(factor, std::clamp(share, 0.0, 1.0));
  ShowAxes();
}

void FilePage::PanY(int steps) {
  if (!samples_) return;
  axes_.Pan(steps);
  ShowAxes();
}

void FilePage::ShowAxes(bool repaint) {
  const OpenedFile& file = *samples_;
  const std::vector<UnitScale>& units = axes_.Units();
  std::vector<LegendEntry> legend;
  for (std::size_t c = 0; c < file.channels.size(); ++c) {
    if (!axes_.Shown()[c]) continue;
    const FileChannel& channel = file.channels[c];
    legend.push_back(
        {channel.unit == QLatin1String("V") ? channel.name : tr("%1 in %2").arg(channel.name, channel.unit),
         colours_[c]});
  }
  // Put back at the end rather than cleared: when Show calls this, its own hold has to last until
  // it is done.
  const bool wasSettingUp = settingUpAxes_;
  settingUpAxes_ = true;
  diagram_->setLegend(std::move(legend));
  // With every channel hidden there is no unit. The diagram then keeps its last Y range and only
  // loses the caption and the right axis.
  if (!units.empty()) {
    // Shown in place of the diagram's own Y axis, which cuts the curves to it.
    const AxisRange& range = units.front().Range;
    diagram_->ShowYRange(range.Min, range.Max, range.Step);
  }
  diagram_->setCaptionY(units.empty() ? QString() : UnitCaption(units.front().Unit));
  if (units.size() > 1)
    diagram_->setRightAxis(
        TDiagram::SecondAxis{units[1].Range.Min, units[1].Range.Max, UnitCaption(units[1].Unit)});
  else
    diagram_->setRightAxis(std::nullopt);
  // Before the repaint, which draws whatever curves the view holds by then.
  view_->SetCurves(Curves());
  settingUpAxes_ = wasSettingUp;
  if (repaint) {
    diagram_->Repaint();
    // Set to the row it is at already, because its texts depend on the curves, names and colours
    // that have just changed.
    cursor_->SetIndex(cursor_->Index());
  }
}
