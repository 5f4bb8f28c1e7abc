#include "WriterLock.h"

#include <QLockFile>
#include <cerrno>

#include "SystemCalls.h"

namespace {

// A file that is or will be a regular one.
bool LockableFile(const std::string& path) {
  if (path == "-" || path.empty()) return false;
  struct stat status {};
  return StatFile(path, &status) != 0 ? errno == ENOENT : S_ISREG(status.st_mode);
}

}  // namespace

WriterLock::WriterLock() = default;
WriterLock::~WriterLock() = default;

WriterLock::Outcome WriterLock::Take(const std::string& path) {
  Release();
  if (!LockableFile(path)) return Outcome::NotNeeded;
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(path + ".lock"));
  lock_->setStaleLockTime(0);  // stale only when its holder is gone, however old
  if (lock_->tryLock(0)) return Outcome::Locked;
  const bool held = lock_->error() == QLockFile::LockFailedError;
  if (held) {
    qint64 pid = 0;
    if (lock_->getLockInfo(&pid, &holder_.host, &holder_.application)) holder_.pid = pid;
  }
  lock_.reset();
  return held ? Outcome::Held : Outcome::CannotMake;
}

void WriterLock::Release() {
  lock_.reset();  // unlocks
  holder_ = {};
}
