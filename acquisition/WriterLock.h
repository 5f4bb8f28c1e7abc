#pragma once
// The lock beside a file that rows are appended to, "FILE.lock", naming its holder: two writers on
// one file (two logs, or a log and a recording written along) would interleave their rows. A lock
// left behind by a process that no longer runs is taken over. Pipes and devices are not locked (a
// lock file would go beside them, into /dev for instance).

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

class QLockFile;

// Who holds a file's lock, as its lock file says.
struct LockHolder {
  std::int64_t pid = 0;  // 0 when the lock file does not say
  QString host;
  QString application;
};

class WriterLock {
 public:
  enum class Outcome {
    Locked,      // the file is this writer's
    NotNeeded,   // no regular file: nothing to lock
    Held,        // another writer has it (Holder says who)
    CannotMake,  // the lock file cannot be made (no permission?): nobody is kept off
  };

  WriterLock();
  ~WriterLock();
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  Outcome Take(const std::string& path);
  void Release();
  const LockHolder& Holder() const { return holder_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  LockHolder holder_;
};
