#include "FilePage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "ChannelColours.h"
#include "Diagram.h"
#include "DiagramCursor.h"
#include "DiagramZoom.h"
#include "KeptCursor.h"
#include "KeptCurves.h"
#include "KeptFile.h"
#include "PageTools.h"

namespace {

QString SpanText(double seconds, bool rows) {
  if (rows) return FilePage::tr("%n Punkte", nullptr, static_cast<int>(seconds));
  const auto whole = static_cast<qint64>(std::llround(seconds));
  return QStringLiteral("%1:%2:%3")
      .arg(whole / 3600)
      .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// Axis limits that hold the values, on whole steps of a round size.
void FitYAxis(TDiagram& diagram, double low, double high) {
  if (!(high > low)) {
    low -= 0.5;
    high += 0.5;
  }
  const double rough = (high - low) / 8;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  double step = magnitude;
  for (const double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * magnitude >= rough) {
      step = factor * magnitude;
      break;
    }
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

  fileLabel_ = new QLabel(tr("Keine Datei geöffnet"), toolPanel_);
  fileLabel_->setObjectName(QStringLiteral("fileLabel"));
  fileLabel_->setGeometry(84, 4, 540, 25);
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
  LayOutRecordingPage(this, toolPanel_, diagram_);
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
  cursor_.reset();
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
  fileLabel_->setGeometry(84, 4, 310, 25);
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
  fileLabel_->setGeometry(84, 4, 540, 25);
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
  diagram_->setLegend(std::move(legend));
  diagram_->setCaptionX(rows ? tr("Punkt") : tr("t in s"));
  diagram_->setCaptionY(volts ? tr("U in V") : QString());
  diagram_->setXmin(0);
  diagram_->setXmax(KeptAxisLength(kept));
  diagram_->setXdiv(0);
  FitYAxis(*diagram_, volts ? std::min(low, 0.0) : low, volts ? std::max(high, 4.0) : high);
  diagram_->Invalidate();
  emit Opened(path);
}

void FilePage::DiagramPainted() {
  if (!samples_) return;
  DrawKeptCurves(*diagram_, *samples_, ChannelColours);
}
