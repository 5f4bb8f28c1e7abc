/*
 * Runs a RowLog within the window's program and mirrors its state in a label of the status line.
 * The constructor settles the texts that name the log and builds it; Start opens it, connects the
 * signals and starts a timer. ShowState derives its text afresh from the log and the acquisition
 * on each call, so no copy of the state can go stale.
 */
#include "WindowLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

#include "Acquisition.h"
#include "ElidedLabel.h"
#include "SignalPipe.h"

WindowLog::WindowLog(LogSettings settings, Acquisition& acquisition, QStatusBar& statusLine, std::FILE* err,
                     LogTiming timing)
    : acquisition_(acquisition), console_(err) {
  const QString path = QString::fromStdString(settings.path);
  if (path == QLatin1String("-")) {
    name_ = where_ = tr("Standardausgabe");
  } else if (!path.isEmpty()) {
    name_ = QFileInfo(path).fileName();
    where_ = QDir::toNativeSeparators(path);
  } else {
    // Without a file the outputs name the log: with both set, name_ is "MQTT, InfluxDB" and where_
    // holds one URL per line.
    QStringList names, urls;
    if (!settings.network.mqttUrl.empty()) names << QStringLiteral("MQTT");
    if (!settings.network.influxUrl.empty()) names << QStringLiteral("InfluxDB");
    for (const std::string& url : {settings.network.mqttUrl, settings.network.influxUrl})
      if (!url.empty()) urls << QString::fromStdString(url);  // never with a secret in it
    name_ = names.join(QStringLiteral(", "));
    where_ = urls.join(QLatin1Char('\n'));
  }
  // Must follow the naming above, which still reads settings: they are moved away here.
  log_ = std::make_unique<RowLog>(std::move(settings), acquisition, console_, timing);
  Section = new ElidedLabel(&statusLine);
  Section->setObjectName(QStringLiteral("LogSection"));
  statusLine.addPermanentWidget(Section);
  stateTimer_.setInterval(1000);
  connect(&stateTimer_, &QTimer::timeout, this, &WindowLog::ShowState);
  ShowState();
}

WindowLog::~WindowLog() = default;

int WindowLog::Start() {
  // On failure no SignalPipe is made and the timer stays off.
  if (const int status = log_->Open(); status != 0) return status;
  // A signal that came while the program started waited for this.
  signals_ = std::make_unique<SignalPipe>();
  connect(signals_.get(), &SignalPipe::stopRequested, this, [this] {
    log_->Finish(0);
    QCoreApplication::exit(log_->Status());
  });
  connect(signals_.get(), &SignalPipe::reopenRequested, this, [this] { log_->Reopen(); });
  log_->Start([this](int) { ShowState(); });
  // Started before ShowState, which stops it again if the log has already ended.
  stateTimer_.start();
  ShowState();
  return 0;
}

int WindowLog::Finish() {
  log_->Finish(0);
  return log_->Status();
}

void WindowLog::ShowState() {
  const TickScheduler& rows = log_->Scheduler();
  const QString count = QString::number(rows.Rows());
  QString text;
  QString tip = where_;
  // Finished holds for a failed log too, so failure is tested first.
  if (log_->Finished() && log_->Status() != 0) {
    text = tr("Protokoll %1 abgebrochen · Zeilen: %2").arg(name_, count);
    tip = tr("Der Grund steht in der Standardfehlerausgabe.");
  } else if (log_->Finished()) {
    text = tr("Protokoll %1 beendet · Zeilen: %2").arg(name_, count);
  } else if (!rows.Started() || !acquisition_.BoxPresent()) {
    // A box that goes away after the first rows brings this text back, without the count.
    text = tr("Protokoll %1 · wartet auf die Box").arg(name_);
  } else {
    text = tr("Protokoll %1 · Zeilen: %2").arg(name_, count);
    if (rows.Missed() > 0) text += tr(" · verpasst: %1").arg(rows.Missed());
  }
  if (log_->Finished()) stateTimer_.stop();
  Section->setText(text);
  Section->setAccessibleName(text);
  Section->setToolTip(tip);
}
