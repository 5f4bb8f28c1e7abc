/*
 * Carries rows into a file or pipe and turns what goes wrong there into messages and an exit
 * status. Open takes the lock and then the file, Start sets the timers going, and from then on
 * Ready tells whether a row can go out before Take formats and appends it. Take marks the file
 * dirty, and the sync timer acts only on that mark, so an idle log causes no syncs. Failures while
 * the log runs pass through Check, which says them and calls failed_. End stops the timers before
 * it closes the file, and gives up the lock last.
 */
#include "LogFile.h"

#include "LogConsole.h"

namespace {

using namespace std::chrono;

// A longer sync period, say a day, is cut to this hour before the timer gets it.
constexpr milliseconds kLongestWait = hours(1);

}  // namespace

LogFile::LogFile(LogFilePlan plan, LogRowFormat format, Say say, Failed failed)
    : plan_(std::move(plan)), format_(std::move(format)), say_(std::move(say)), failed_(std::move(failed)) {
  syncTimer_.setInterval(std::min<milliseconds>(plan_.sync, kLongestWait));
  QObject::connect(&syncTimer_, &QTimer::timeout, [this] { SyncTick(); });
  followTimer_.setInterval(plan_.followPeriod);
  QObject::connect(&followTimer_, &QTimer::timeout, [this] { FollowTick(); });
}

LogFile::~LogFile() = default;

int LogFile::Open() {
  // The lock comes first, so a file that another logger holds is not even opened here.
  if (!Lock()) return 1;
  const AppendFile::Result opened = file_.Open(
      plan_.path, format_.Header(), [this](std::string_view line) { return format_.IsWholeRow(line); });
  if (!opened.notice.empty()) say_(opened.notice);
  if (opened.status == AppendFile::Status::Ok) return 0;
  say_(opened.message);
  return opened.status == AppendFile::Status::HeaderDiffers ? 2 : 1;
}

// Two loggers on one file would interleave their rows.
bool LogFile::Lock() {
  switch (lock_.Take(plan_.path)) {
    case WriterLock::Outcome::Locked:
    case WriterLock::Outcome::NotNeeded: return true;
    case WriterLock::Outcome::Held: {
      const LockHolder& holder = lock_.Holder();
      std::string who = "another process";
      // A pid of 0 means the holder is not known, and the text stays "another process". Otherwise
      // it reads like "morlu812 (pid 4711 on lab1)", the host left out when empty.
      if (holder.pid != 0)
        who = (holder.application.isEmpty() ? std::string("a process") : holder.application.toStdString()) +
              " (pid " + std::to_string(holder.pid) +
              (holder.host.isEmpty() ? "" : " on " + holder.host.toStdString()) + ")";
      say_(plan_.path + " is being logged by " + who + "; a second logger would mix its rows in (" +
           plan_.path + ".lock holds the lock)");
      return false;
    }
    case WriterLock::Outcome::CannotMake: break;
  }
  // A lock that cannot be made does not stop the log: only a held one returns false.
  say_(plan_.path + ".lock cannot be made (no permission?); logging without keeping other loggers off");
  return true;
}

void LogFile::Start() {
  // With a sync of 0 Take syncs after each row itself, so the timer has nothing to do.
  if (plan_.sync > milliseconds(0)) syncTimer_.start();
  if (file_.IsRegularFile()) followTimer_.start();
}

// A pipe whose reader does not keep up costs the tick; the stall is said once as it begins and once
// as it ends.
bool LogFile::Ready() {
  if (file_.ReadyForRow()) {
    if (stalledSince_) SayNow(Name() + " takes rows again");
    stalledSince_.reset();
    return true;
  }
  const steady_clock::time_point now = steady_clock::now();
  if (!stalledSince_) {
    stalledSince_ = now;
    // Said only on the first refusal, as stalledSince_ stays set until a row can go out again.
    SayNow(Name() + " takes no rows (a stalled reader?); they count as missed");
  } else if (now - *stalledSince_ >= plan_.stallLimit && !gaveUp_) {
    // With a limit of 10 s, the first call at least 10 s after the first refusal gets here.
    // gaveUp_ is never cleared, so this is said once; the flag only reports, and ending the log is
    // up to whoever asks GaveUp.
    say_(Name() + " has taken no row for " + SecondsText(now - *stalledSince_) + "; the log ends");
    gaveUp_ = true;
  }
  return false;
}

bool LogFile::Take(system_clock::time_point utc, microseconds sinceStart, const TChannelValues& values) {
  row_.clear();
  format_.AppendRow(row_, utc, sinceStart, values);
  const AppendFile::Result written = file_.Append(row_);
  if (!written.notice.empty()) SayNow(written.notice);
  // A failed append returns before the count, so written_ holds only rows the file took.
  if (!Check(written)) return false;
  ++written_;
  dirty_ = true;
  if (plan_.sync == milliseconds(0)) {
    if (!Check(file_.Sync())) return false;
    dirty_ = false;
  }
  return true;
}

void LogFile::SyncTick() {
  if (!dirty_) return;
  // Off this thread: the next rows are due while the disk is busy.
  if (Check(file_.SyncInBackground())) dirty_ = false;
}

void LogFile::FollowTick() {
  const AppendFile::Result followed = file_.Follow();
  if (!followed.notice.empty()) SayNow(followed.notice);
  Check(followed);
}

void LogFile::Reopen() {
  if (!file_.IsOpen() || !file_.OwnsFile()) return;
  SayNow("reopening " + plan_.path);
  const AppendFile::Result reopened = file_.Reopen();
  if (!reopened.notice.empty()) say_(reopened.notice);
  if (Check(reopened)) dirty_ = false;
}

void LogFile::End() {
  syncTimer_.stop();
  followTimer_.stop();
  if (file_.IsOpen()) {
    // The summary names the file the rows are in: one deleted meanwhile is made anew first.
    const AppendFile::Result followed = file_.Follow();
    if (!followed.notice.empty()) SayNow(followed.notice);
    // When following fails there is no sync, and its result is passed on, so one failure is said
    // once.
    const AppendFile::Result synced = followed.status == AppendFile::Status::Ok ? file_.Sync() : followed;
    if (synced.status != AppendFile::Status::Ok) {
      say_(synced.message);
      // Unlike Check, this gives 1 for any failure, a differing header included.
      failed_(1);
    }
    file_.Close();
  }
  lock_.Release();  // the window goes on after its log, and may write the file along then
}

void LogFile::SayNow(const std::string& line) const {
  say_(WithUtcNow(line));
}

bool LogFile::Check(const AppendFile::Result& result) {
  if (result.status == AppendFile::Status::Ok) return true;
  std::string message = result.message;
  // What went into a pipe does not stay there, so the addition is for regular files with at least
  // one row.
  if (written_ > 0 && file_.IsRegularFile()) message += "; the rows written before stay in it";
  say_(message);
  failed_(result.status == AppendFile::Status::HeaderDiffers ? 2 : 1);
  return false;
}
