#include "WholeFileSaver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <thread>

#include "FileErrorText.h"
#include "SystemCalls.h"

struct WholeFileSaver::Job {
  QString path;
  Done done;
  std::thread thread;
};

namespace {

QString WriteFailure(int error) {
  return WholeFileSaver::tr("Die Datei lässt sich nicht schreiben: %1.")
      .arg(QString::fromStdString(FileErrorText(error, FileAccess::Write)));
}

// All of bytes to the descriptor; 0 or the errno value of the write that failed.
int WriteAllTo(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t count = ::write(fd, data, static_cast<std::size_t>(left));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count < 0 ? errno : ENOSPC;
    data += count;
    left -= count;
  }
  return 0;
}

}  // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
  return WriteWholeFileWith(path, [&bytes](int fd) { return WriteAllTo(fd, bytes); });
}

// The bytes go to QSaveFile's descriptor directly, and the disk is flushed before the commit, so
// that a failure comes with the system's own reason (a full disk shows at the latest in the flush);
// QSaveFile's own texts are English and, after a buffered write, often say no more than
// "Unknown error".
QString WriteWholeFileWith(const QString& path, const std::function<int(int fd)>& write) {
  const QFileInfo info(path);
  if (info.isDir()) return WholeFileSaver::tr("Das ist ein Ordner.");
  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) {
    int error = errno;
    if (info.exists() && !info.isWritable()) error = EACCES;  // refused by QSaveFile before any call
    // On Windows Qt opens through Win32, which leaves errno alone.
    if (error == 0 && !info.absoluteDir().exists()) error = ENOENT;
    return WholeFileSaver::tr("Die Datei lässt sich nicht anlegen: %1.")
        .arg(QString::fromStdString(FileErrorText(error != 0 ? error : EIO, FileAccess::Write)));
  }
  int error = write(file.handle());
  if (error == 0 && ::fdatasync(file.handle()) != 0) error = errno;
  if (error != 0) {
    file.cancelWriting();
    return WriteFailure(error);
  }
  errno = 0;
  if (!file.commit()) return WriteFailure(errno != 0 ? errno : EIO);
  return {};
}

WholeFileSaver::WholeFileSaver(QObject* parent) : QObject(parent) {}

WholeFileSaver::~WholeFileSaver() {
  for (const auto& job : jobs_) job->thread.join();
}

void WholeFileSaver::Save(const QString& path, QByteArray bytes, Done done) {
  SaveWith(
      path, [bytes = std::move(bytes)](const QString& target) { return WriteWholeFile(target, bytes); },
      std::move(done));
}

void WholeFileSaver::SavePng(const QString& path, QImage image, Done done) {
  SaveWith(
      path,
      [image = std::move(image)](const QString& target) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
          return WholeFileSaver::tr("Das Bild lässt sich nicht als PNG schreiben.");
        return WriteWholeFile(target, png);
      },
      std::move(done));
}

void WholeFileSaver::SaveWith(const QString& path, std::function<QString(const QString&)> write, Done done) {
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
