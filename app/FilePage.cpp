#include "FilePage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <new>

#include "ChannelColours.h"
#include "Diagram.h"
#include "DiagramCursor.h"
#include "DiagramZoom.h"
#include "KeptCursor.h"
#include "KeptCurves.h"
#include "KeptFile.h"
#include "PageTools.h"
#include "RecordingKeeper.h"
#include "SigrokSession.h"
#include "WallClockAxis.h"

namespace {

// The file's line beside the buttons, shorter while the progress bar stands at its end.
constexpr int kLabelLeft = 198;
constexpr int kLabelWidth = 426;

QString SpanText(double seconds, bool rows) {
  if (rows) return FilePage::tr("%n Punkte", nullptr, static_cast<int>(seconds));
  const auto whole = static_cast<qint64>(std::llround(seconds));
  return QStringLiteral("%1:%2:%3")
      .arg(whole / 3600)
      .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// The smallest of 1, 2 and 5 times a power of ten that is at least `rough`.
double RoundStep(double rough) {
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0})
    if (factor * magnitude >= rough) return factor * magnitude;
  return 10 * magnitude;
}

// Axis limits that hold the values, on whole steps of a round size.
void FitYAxis(TDiagram& diagram, double low, double high) {
  if (!(high > low)) {
    low -= 0.5;
    high += 0.5;
  }
  const double step = RoundStep((high - low) / 8);
  diagram.setYmin(std::floor(low / step) * step);
  diagram.setYmax(std::ceil(high / step) * step);
  diagram.setYdiv(step);
}

}  // namespace

FilePage::FilePage(QWidget* parent) : WindowPage(parent) {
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
  saveAction_->setEnabled(false);
  addAction(saveAction_);
  connect(saveAction_, &QAction::triggered, this, &FilePage::AskAndSave);

  fileLabel_ = new QLabel(tr("Keine Datei geöffnet"), toolPanel_);
  fileLabel_->setObjectName(QStringLiteral("fileLabel"));
  fileLabel_->setGeometry(kLabelLeft, 4, kLabelWidth, 25);
  fileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  progressBar_ = new QProgressBar(toolPanel_);
  progressBar_->setObjectName(QStringLiteral("fileProgress"));
  progressBar_->setGeometry(400, 10, 137, 13);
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
  menu_->addAction(saveAction_);
  diagram_->setPopupMenu(menu_);
  // Zoom, pan and the cursor as on the time page; each channel in its colour, named in the legend.
  zoom_ = new DiagramZoom(*diagram_);
  cursorSource_ = std::make_unique<KeptCursorSource>(*diagram_);
  cursor_ = std::make_unique<DiagramCursor>(*diagram_, *cursorSource_);
  connect(cursor_.get(), &DiagramCursor::Stepped, this,
          [this](int index) { zoom_->Reveal(KeptAxisValue(*samples_, static_cast<std::size_t>(index))); });

  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(100);
  connect(progressTimer_, &QTimer::timeout, this, &FilePage::ShowProgress);
}

FilePage::~FilePage() {
  Release();
}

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

void FilePage::Open(const QString& path) {
  Release();
  job_ = std::make_shared<Job>();
  job_->path = path;
  job_->size = QFileInfo(path).size();
  reader_ = QThread::create([job = job_] {
    try {
      job->result = ReadKeptFile(job->path, &job->progress);
    } catch (const std::bad_alloc&) {
      job->result = KeptRead{};
      job->result.error = tr("Die Datei ist zu groß für den Speicher dieses Rechners.");
    }
  });
  connect(reader_, &QThread::finished, this, &FilePage::ReadingEnded);
  fileLabel_->setText(tr("%1 wird gelesen …").arg(QFileInfo(path).fileName()));
  fileLabel_->setGeometry(kLabelLeft, 4, kLabelWidth - 230, 25);
  progressBar_->setValue(0);
  progressBar_->show();
  cancelButton_->show();
  progressTimer_->start();
  reader_->start();
}

void FilePage::ShowProgress() {
  if (!job_ || job_->size <= 0) return;
  progressBar_->setValue(
      static_cast<int>(std::min<std::int64_t>(1000, job_->progress.bytesRead * 1000 / job_->size)));
}

void FilePage::StopReading() {
  if (job_) job_->progress.cancel = true;
}

void FilePage::ReadingEnded() {
  if (!reader_ || !reader_->isFinished()) return;
  reader_->deleteLater();
  reader_ = nullptr;
  progressTimer_->stop();
  progressBar_->hide();
  cancelButton_->hide();
  fileLabel_->setGeometry(kLabelLeft, 4, kLabelWidth, 25);
  const std::shared_ptr<Job> job = std::move(job_);
  if (job->result.samples)
    return Show(std::make_unique<KeptSamples>(std::move(*job->result.samples)), job->path);
  fileLabel_->setText(shownPath_.isEmpty() ? tr("Keine Datei geöffnet") : fileLabel_->toolTip());
  if (job->result.cancelled) return;
  const QString message =
      tr("%1 lässt sich nicht öffnen.\n\n%2").arg(QFileInfo(job->path).fileName(), job->result.error);
  Dialogs.Warn(this, message);
  emit OpenFailed(job->path, job->result.error);
}

void FilePage::Show(std::unique_ptr<KeptSamples> samples, const QString& path) {
  cursor_->Hide();
  cursorSource_->SetSamples(samples.get());
  samples_ = std::move(samples);
  shownPath_ = path;
  const KeptSamples& kept = *samples_;
  const bool rows = kept.times.Empty();
  QStringList names;
  for (const KeptChannel& channel : kept.channels) names << channel.name;
  QString text = tr("%1 · %2 · %3")
                     .arg(QFileInfo(path).fileName(),
                          SpanText(rows ? static_cast<double>(kept.Rows()) : KeptAxisLength(kept), rows),
                          names.join(QStringLiteral(", ")));
  if (kept.firstUtc)
    text += tr(" · ab %1")
                .arg(QLocale().toString(
                    QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       kept.firstUtc->time_since_epoch())
                                                       .count()),
                    QLocale::ShortFormat));
  if (kept.tornLine) text += tr(" · letzte Zeile abgeschnitten, nicht gelesen");
  fileLabel_->setText(text);
  fileLabel_->setToolTip(text);

  // The whole file on the axis, the values' whole range on the other.
  double low = 0, high = 0;
  bool found = false;
  for (const KeptChannel& channel : kept.channels) {
    const auto [channelLow, channelHigh] = channel.pyramid.MinMax(channel.values, 0, kept.Rows());
    // A value that is no number, or an infinite one (a sigrok session's overload), gives no range.
    if (!std::isfinite(channelLow) || !std::isfinite(channelHigh)) continue;
    low = found ? std::min(low, channelLow) : channelLow;
    high = found ? std::max(high, channelHigh) : channelHigh;
    found = true;
  }
  const bool volts = std::all_of(kept.channels.begin(), kept.channels.end(), [](const KeptChannel& channel) {
    return channel.unit == QLatin1String("V");
  });
  std::vector<LegendEntry> legend;
  for (std::size_t c = 0; c < kept.channels.size(); ++c) {
    const KeptChannel& channel = kept.channels[c];
    legend.push_back(
        {channel.unit == QLatin1String("V") ? channel.name : tr("%1 in %2").arg(channel.name, channel.unit),
         ChannelColours[c % ChannelColours.size()]});
  }
  // Each of the diagram's setters below repaints at once when its value changes; the curves, a
  // whole file's, are drawn once, by the repaint at the end.
  settingUpAxes_ = true;
  diagram_->setLegend(std::move(legend));
  diagram_->setCaptionX(rows ? tr("Punkt") : kept.firstUtc ? tr("Uhrzeit") : tr("t in s"));
  if (kept.firstUtc)
    diagram_->XTicks = [first = *kept.firstUtc](const DiagramTickRoom& room) {
      return WallClockAxis(first, room).ticks;
    };
  else
    diagram_->XTicks = nullptr;
  saveButton_->setEnabled(true);
  saveAction_->setEnabled(true);
  diagram_->setCaptionY(volts ? tr("U in V") : QString());
  diagram_->setXmin(0);
  diagram_->setXmax(KeptAxisLength(kept));
  // Grid lines at round values, about ten of them (a tenth of a 0.29 s file would be 0.029 s);
  // a file without times counts whole rows.
  diagram_->setXdiv(std::max(RoundStep(KeptAxisLength(kept) / 10), rows ? 1.0 : 0.0));
  zoom_->SetNarrowestSpan(KeptNarrowestSpan(kept));
  FitYAxis(*diagram_, volts ? std::min(low, 0.0) : low, volts ? std::max(high, 4.0) : high);
  settingUpAxes_ = false;
  diagram_->Invalidate();
  emit Opened(path);
}

void FilePage::AskAndSave() {
  if (!samples_ || !keeping_) return;
  const QFileInfo shown(shownPath_);
  // An XY recording's points follow no time; a session at a made-up rate would tell its readers
  // that they were taken a second apart. The XY page offers no session for them either.
  if (samples_->times.Empty())
    return Dialogs.Warn(
        this, tr("„%1“ ist eine XY-Aufzeichnung: Ihre Punkte haben keine Zeiten, eine sigrok-Sitzung "
                 "braucht aber eine Abtastrate. Sie lässt sich daher nicht als sigrok-Sitzung speichern.")
                  .arg(shown.fileName()));
  const QString folder = keeping_->LastFolder.isEmpty() ? shown.absolutePath() : keeping_->LastFolder;
  const SaveQuestion question{tr("Speichern unter"),
                              QDir(folder).filePath(shown.completeBaseName() + QStringLiteral(".sr")),
                              {SigrokFilter()},
                              true};
  const SaveAnswer answer = keeping_->ChooseSavePath(Dialogs, this, question);
  if (answer.path.isEmpty()) return;
  // Made on the saver's thread: a day's log takes seconds to pack. The samples stay with it even
  // when another file is opened meanwhile.
  keeping_->Saver.SaveWith(
      answer.path,
      [samples = samples_](const QString& path) {
        QByteArray bytes;
        try {
          bytes = KeptSigrokBytes(*samples);
        } catch (const std::bad_alloc&) {
          return tr("Die Datei ist zu groß für den Speicher dieses Rechners.");
        }
        if (bytes.isEmpty()) return tr("Die sigrok-Sitzung ließ sich nicht bilden.");
        return WriteWholeFile(path, bytes);
      },
      [page = QPointer<FilePage>(this)](const QString& path, const QString& error) {
        if (!page) return;
        if (!error.isEmpty())
          page->Dialogs.Warn(
              page,
              tr("„%1“ konnte nicht gespeichert werden.\n%2").arg(QDir::toNativeSeparators(path), error));
        emit page->Saved(path, error);
      });
}

void FilePage::DiagramPainted() {
  if (!samples_ || settingUpAxes_) return;
  DrawKeptCurves(*diagram_, *samples_, ChannelColours);
}
