#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "AppendFile.h"
#include "ScopedFilePermissionChecks.h"
#include "TempDirectory.h"

namespace {

constexpr char kHeader[] = "utc,t/s,Ch1/V\n";
constexpr char kRow1[] = "2026-12-15T21:30:00.000Z,0.000,1.000\n";
constexpr char kRow2[] = "2026-12-15T21:30:01.000Z,1.000,2.000\n";

using Status = AppendFile::Status;

class AppendFileTest : public ::testing::Test {
 protected:
  TempDirectory directory;
  // Members are initialised in the order they are declared, so directory must stay above path,
  // which is made from it.
  const std::string path = (directory / "log.csv").string();
};

TEST_F(AppendFileTest, ANewFileGetsTheHeaderAndAnExistingOneIsAppendedTo) {
  {
    // The inner block destroys this object before the second one opens the same path, so the
    // second Open meets a file left by an earlier run.
    AppendFile file;
    ASSERT_EQ(file.Open(path, kHeader).status, Status::Ok);
    ASSERT_EQ(file.Append(kRow1).status, Status::Ok);
    EXPECT_EQ(file.Sync().status, Status::Ok);
  }
  AppendFile file;
  const AppendFile::Result opened = file.Open(path, kHeader);
  EXPECT_EQ(opened.status, Status::Ok);
  // Going on in an intact file is no event for the user, so the notice stays empty.
  EXPECT_EQ(opened.notice, "");
  ASSERT_EQ(file.Append(kRow2).status, Status::Ok);
  EXPECT_EQ(ReadAll(path), std::string(kHeader) + kRow1 + kRow2);
}

TEST_F(AppendFileTest, ATornLastLineIsCutOffAndSaid) {
  struct {
    std::string before;
    std::string after;  // once opened, before the next row
    bool notice;
  } cases[] = {
      {std::string(kHeader) + kRow1 + "2026-12-15T21:3", std::string(kHeader) + kRow1, true},
      {std::string(kHeader) + "2026", kHeader, true},
      {"utc,t/", kHeader, true},  // the previous run died within its header
      {"", kHeader, false},
      {std::string(kHeader) + kRow1, std::string(kHeader) + kRow1, false},
      // A whole row that only lacks its line end, as an editor saves it, is kept and ended.
      {std::string(kHeader) + kRow1 + "2026-12-15T21:30:02.000Z,2.000,3.000",
       std::string(kHeader) + kRow1 + "2026-12-15T21:30:02.000Z,2.000,3.000\n", true},
      // Cut within its last number, or before its last field: torn.
      {std::string(kHeader) + kRow1 + "2026-12-15T21:30:02.000Z,2.000,3.00", std::string(kHeader) + kRow1,
       true},
      {std::string(kHeader) + kRow1 + "2026-12-15T21:30:02.000Z,2.000", std::string(kHeader) + kRow1, true},
  };
  for (const auto& c : cases) {
    WriteAll(path, c.before);
    AppendFile file;
    const AppendFile::Result opened = file.Open(path, kHeader);
    EXPECT_EQ(opened.status, Status::Ok) << c.before;
    // Read before any Append, which shows that Open itself does the repair and does not leave it
    // to the first row.
    EXPECT_EQ(ReadAll(path), c.after) << c.before;
    // A notice is due exactly when a torn or unended line was dealt with; an empty file that
    // merely gets its header is not worth one.
    EXPECT_EQ(!opened.notice.empty(), c.notice) << c.before;
    if (c.notice) {
      EXPECT_NE(opened.notice.find(path), std::string::npos) << opened.notice;
    }
    // The next row must start right after the repaired end; a write position kept from before the
    // cut would leave a gap or join two lines.
    ASSERT_EQ(file.Append(kRow2).status, Status::Ok);
    EXPECT_EQ(ReadAll(path), c.after + kRow2);
  }
}

// The message shows what differs, also where the two headers would look alike.
TEST_F(AppendFileTest, AnotherHeaderIsRefusedAndTheFileLeftAlone) {
  const struct {
    std::string content;
    const char* shown;  // in the message
  } others[] = {
      {std::string("utc,t/s,Ch2/V\n") + kRow1 + "torn", "(other channels or decimal style?)"},
      {"utc;t/s;Ch1/V\n", "(other channels or decimal style?)"},
      {"utc,t/s\n", "(other channels or decimal style?)"},
      {"x", "\"x\" differs from this log's \"utc,t/s,Ch1/V\" (not a log of this program?)"},
      {"utc,t/s,Ch1/V\r\n",
       "\"utc,t/s,Ch1/V\\r\" differs from this log's \"utc,t/s,Ch1/V\" (its lines end in CR LF"},
      {"\xEF\xBB\xBFutc,t/s,Ch1/V\n",
       "\"\\uFEFFutc,t/s,Ch1/V\" differs from this log's \"utc,t/s,Ch1/V\" (it begins with a byte order "
       "mark"},
      {kRow1, "(it has no header: its first line is a row)"},
  };
  for (const auto& other : others) {
    WriteAll(path, other.content);
    AppendFile file;
    const AppendFile::Result opened = file.Open(path, kHeader);
    EXPECT_EQ(opened.status, Status::HeaderDiffers) << other.content;
    // rfind with position 0 can match only at the start, so this is a prefix test: the message
    // must begin with the path.
    EXPECT_EQ(opened.message.rfind(path + ": its header ", 0), 0u) << opened.message;
    EXPECT_NE(opened.message.find(other.shown), std::string::npos) << opened.message;
    EXPECT_FALSE(file.IsOpen());
    // The first case ends in "torn", which Open would cut off in a log of its own; here even that
    // must stay, so a refusal has to come before any repair.
    EXPECT_EQ(ReadAll(path), other.content);
  }
}

TEST_F(AppendFileTest, FailuresNameTheFile) {
  AppendFile file;
#ifndef _WIN32  // /dev/full, and a folder's mode bits that keep its owner out, are POSIX's
  const AppendFile::Result full = file.Open("/dev/full", kHeader);
  EXPECT_EQ(full.status, Status::Failed);
  EXPECT_EQ(full.message, "/dev/full: the disk is full");
#endif

  const std::string missing = (directory / "no/such/dir/log.csv").string();
  const AppendFile::Result noDirectory = file.Open(missing, kHeader);
  EXPECT_EQ(noDirectory.status, Status::Failed);
  EXPECT_EQ(noDirectory.message.rfind(missing + ": cannot open: ", 0), 0u) << noDirectory.message;

#ifndef _WIN32
  const std::string locked = (directory / "locked").string();
  ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
  const ScopedFilePermissionChecks asUser;  // root would be let in
  const AppendFile::Result unwritable = file.Open(locked + "/log.csv", kHeader);
  EXPECT_EQ(unwritable.status, Status::Failed);
  EXPECT_EQ(unwritable.message, locked + "/log.csv: cannot open: " + std::strerror(EACCES));
#endif
}

// logrotate's copytruncate copies the file and then empties it; a row written in between is in
// neither file unless the writer puts it in again, after the header.
TEST_F(AppendFileTest, AnEmptiedFileGetsItsHeaderAndItsLastRowsAgain) {
  for (const bool rowBetween : {true, false}) {
    SCOPED_TRACE(rowBetween ? "a row before the next one" : "no row before the next check");
    AppendFile file;
    ASSERT_EQ(file.Open(path, kHeader).status, Status::Ok);
    ASSERT_EQ(file.Append(kRow1).status, Status::Ok);
    // Truncating by path keeps the same file, so the open object still writes to the right one;
    // only its size tells that something happened.
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    // Either call has to notice the emptying, Append while it adds a row and Follow without one.
    const AppendFile::Result noticed = rowBetween ? file.Append(kRow2) : file.Follow();
    EXPECT_EQ(noticed.status, Status::Ok);
    EXPECT_NE(noticed.notice.find(path + ": emptied by another program"), std::string::npos)
        << noticed.notice;
    EXPECT_EQ(ReadAll(path), std::string(kHeader) + kRow1 + (rowBetween ? kRow2 : ""));
    ASSERT_EQ(file.Append(kRow2).status, Status::Ok);
    // With a row in between, kRow2 was appended twice and stands there twice; otherwise it comes
    // once, after the restored kRow1.
    EXPECT_EQ(ReadAll(path), std::string(kHeader) + kRow1 + kRow2 + (rowBetween ? kRow2 : ""));
  }
}

// What another program does to the file while it is written: the next check goes on in a file at the
// path, and says why; rows that went into a deleted file go into the new one too.
TEST_F(AppendFileTest, FollowGoesOnInTheFileAtThePath) {
  const std::string moved = (directory / "log.csv.1").string();
  // A renamed file still holds kRow1 under its new name, so the new file starts with the header
  // alone. A deleted one takes the row with it, so there the row is written again.
  const struct {
    const char* name;
    std::function<void()> act;
    const char* notice;
    std::string before;  // the new file's content before the next row
  } cases[] = {
      {"moved away", [&] { ::rename(path.c_str(), moved.c_str()); }, ": moved away (rotated?)", kHeader},
      {"moved, a new empty file made",
       [&] {
         ::rename(path.c_str(), moved.c_str());
         WriteAll(path, "");
       },
       ": replaced by another file (rotated?)", kHeader},
      {"deleted", [&] { ::unlink(path.c_str()); }, ": deleted; going on in a new one, with the 1 row",
       std::string(kHeader) + kRow1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left at the path; remove does not fail when nothing is there.
    std::filesystem::remove(path);
    AppendFile file;
    ASSERT_EQ(file.Open(path, kHeader).status, Status::Ok);
    // An undisturbed file gives no notice, so the one checked below can only come from the act.
    EXPECT_EQ(file.Follow().notice, "");
    ASSERT_EQ(file.Append(kRow1).status, Status::Ok);
    c.act();
    const AppendFile::Result followed = file.Follow();
    EXPECT_EQ(followed.status, Status::Ok);
    EXPECT_NE(followed.notice.find(path + c.notice), std::string::npos) << followed.notice;
    // Follow alone must have made the new file and filled it, before another row arrives.
    EXPECT_EQ(ReadAll(path), c.before);
    ASSERT_EQ(file.Append(kRow2).status, Status::Ok);
    EXPECT_EQ(ReadAll(path), c.before + kRow2);
  }
}

TEST_F(AppendFileTest, ReopenFollowsARotatedFile) {
  AppendFile file;
  ASSERT_EQ(file.Open(path, kHeader).status, Status::Ok);
  ASSERT_EQ(file.Append(kRow1).status, Status::Ok);
  const std::string rotated = (directory / "log.csv.1").string();
  ASSERT_EQ(::rename(path.c_str(), rotated.c_str()), 0);
  // A rename does not disturb an open descriptor, so without this call rows could still go to the
  // renamed file.
  ASSERT_EQ(file.Reopen().status, Status::Ok);
  ASSERT_EQ(file.Append(kRow2).status, Status::Ok);
  // The old row stays in the rotated file and is not repeated in the new one, which starts with
  // its own header.
  EXPECT_EQ(ReadAll(rotated), std::string(kHeader) + kRow1);
  EXPECT_EQ(ReadAll(path), std::string(kHeader) + kRow2);
}

}  // namespace
