#pragma once
// Writes whole files through QSaveFile off the window's thread: a slow or full disk never holds up
// the window, and a failure leaves any earlier file of that name as it was. The bytes are made on
// the caller's thread beforehand, so the recording may go on meanwhile.
//
// Each file gets a thread of its own, started by Save: saving is rare, and a thread started there
// works with the permissions the caller has at that moment.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <list>
#include <memory>

class WholeFileSaver : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void(const QString& path, const QString& error)>;

  explicit WholeFileSaver(QObject* parent = nullptr);
  ~WholeFileSaver() override;  // waits for the files under way

  // done runs on this object's thread once the file is complete or has failed; error is empty
  // on success, otherwise a German sentence for the user.
  void Save(const QString& path, QByteArray bytes, Done done);
  // The image as PNG, encoded on the saving thread.
  void SavePng(const QString& path, QImage image, Done done);
  // What write(path) writes, on the saving thread, where the bytes are made too when making them
  // takes long (a whole file opened again); it gives back the error as done does.
  void SaveWith(const QString& path, std::function<QString(const QString& path)> write, Done done);

  int Pending() const { return static_cast<int>(jobs_.size()); }
  // Waits until every file under way has been written and its done has run.
  void WaitForAll();

 private:
  struct Job;
  void Finish(Job* job, const QString& error);

  std::list<std::unique_ptr<Job>> jobs_;
};

// Writes the bytes through QSaveFile; an empty string or the reason it failed, in German.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);
// The same for what `write` writes to QSaveFile's descriptor as it makes it (a file too large to
// be made in memory first); write gives back 0, or the errno value of the write that failed.
QString WriteWholeFileWith(const QString& path, const std::function<int(int fd)>& write);
