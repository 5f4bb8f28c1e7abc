#include "WholeFileSaver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <thread>

struct WholeFileSaver::Job {
  QString path;
  Done done;
  std::thread thread;
};

namespace {

QString Reason(const QSaveFile& file, const QString& path) {
  const QFileInfo info(path);
  if (info.isDir()) return QStringLiteral("Das ist ein Ordner.");
  switch (file.error()) {
    case QFileDevice::PermissionsError:
      return QStringLiteral("Keine Berechtigung (%1).").arg(file.errorString());
    case QFileDevice::ResourceError:
    case QFileDevice::WriteError:
      return QStringLiteral("Schreibfehler, ist der Datenträger voll? (%1)").arg(file.errorString());
    default: return QStringLiteral("Die Datei lässt sich nicht anlegen (%1).").arg(file.errorString());
  }
}

}  // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Reason(file, path);
  if (file.write(bytes) != bytes.size()) {
    const QString reason = Reason(file, path);
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return Reason(file, path);
  return {};
}

WholeFileSaver::WholeFileSaver(QObject* parent) : QObject(parent) {}

WholeFileSaver::~WholeFileSaver() {
  for (const auto& job : jobs_) job->thread.join();
}

void WholeFileSaver::Save(const QString& path, QByteArray bytes, Done done) {
  Start(
      path, [bytes = std::move(bytes)](const QString& target) { return WriteWholeFile(target, bytes); },
      std::move(done));
}

void WholeFileSaver::SavePng(const QString& path, QImage image, Done done) {
  Start(
      path,
      [image = std::move(image)](const QString& target) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
          return QStringLiteral("Das Bild lässt sich nicht als PNG schreiben.");
        return WriteWholeFile(target, png);
      },
      std::move(done));
}

void WholeFileSaver::Start(const QString& path, std::function<QString(const QString&)> write, Done done) {
  auto job = std::make_unique<Job>();
  Job* started = job.get();
  started->path = path;
  started->done = std::move(done);
  jobs_.push_back(std::move(job));
  started->thread = std::thread([this, started, path, write = std::move(write)] {
    const QString error = write(path);
    // Back on this object's thread; a saver destroyed meanwhile has joined first, and its posted
    // call goes with it.
    QMetaObject::invokeMethod(
        this, [this, started, error] { Finish(started, error); }, Qt::QueuedConnection);
  });
}

void WholeFileSaver::Finish(Job* job, const QString& error) {
  job->thread.join();  // it has nothing left to do but end
  const Done done = std::move(job->done);
  const QString path = job->path;
  jobs_.remove_if([job](const std::unique_ptr<Job>& held) { return held.get() == job; });
  if (done) done(path, error);
}

void WholeFileSaver::WaitForAll() {
  while (!jobs_.empty())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
}
