#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  const std::string path = (directory / "log.csv").string();
};

TEST_F(AppendFileTest, ANewFileGetsTheHeaderAndAnExistingOneIsAppendedTo) {
  {
    AppendFile file;
    ASSERT_EQ(file.Open(path, kHeader).status, Status::Ok);
    ASSERT_EQ(file.Append(kRow1).status, Status::Ok);
    EXPECT_EQ(file.Sync().status, Status::Ok);
  }
  AppendFile file;
  const AppendFile::Result opened = file.Open(path, kHeader);
  EXPECT_EQ(opened.status, Status::Ok);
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
  };
  for (const auto& c : cases) {
    WriteAll(path, c.before);
    AppendFile file;
    const AppendFile::Result opened = file.Open(path, kHeader);
    EXPECT_EQ(opened.status, Status::Ok) << c.before;
    EXPECT_EQ(ReadAll(path), c.after) << c.before;
    EXPECT_EQ(!opened.notice.empty(), c.notice) << c.before;
    if (c.notice) {
      EXPECT_NE(opened.notice.find(path), std::string::npos) << opened.notice;
    }
    ASSERT_EQ(file.Append(kRow2).status, Status::Ok);
    EXPECT_EQ(ReadAll(path), c.after + kRow2);
  }
}

TEST_F(AppendFileTest, AnotherHeaderIsRefusedAndTheFileLeftAlone) {
  const std::string others[] = {
      std::string("utc,t/s,Ch2/V\n") + kRow1 + "torn",
      std::string("utc;t/s;Ch1/V\n"),
      "utc,t/s\n",
      "x",
  };
  for (const std::string& other : others) {
    WriteAll(path, other);
    AppendFile file;
    const AppendFile::Result opened = file.Open(path, kHeader);
    EXPECT_EQ(opened.status, Status::HeaderDiffers) << other;
    EXPECT_NE(opened.message.find(path), std::string::npos) << opened.message;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadAll(path), other);
  }
}

TEST_F(AppendFileTest, FailuresNameTheFile) {
  AppendFile file;
  const AppendFile::Result full = file.Open("/dev/full", kHeader);
  EXPECT_EQ(full.status, Status::Failed);
  EXPECT_EQ(full.message, "/dev/full: the disk is full");

  const std::string missing = (directory / "no/such/dir/log.csv").string();
  const AppendFile::Result noDirectory = file.Open(missing, kHeader);
  EXPECT_EQ(noDirectory.status, Status::Failed);
  EXPECT_EQ(noDirectory.message.rfind(missing + ": cannot open: ", 0), 0u) << noDirectory.message;

  const std::string locked = (directory / "locked").string();
  ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
  const ScopedFilePermissionChecks asUser;  // root would be let in
  const AppendFile::Result unwritable = file.Open(locked + "/log.csv", kHeader);
  EXPECT_EQ(unwritable.status, Status::Failed);
  EXPECT_EQ(unwritable.message, locked + "/log.csv: cannot open: " + std::strerror(EACCES));
}

TEST_F(AppendFileTest, ReopenFollowsARotatedFile) {
  AppendFile file;
  ASSERT_EQ(file.Open(path, kHeader).status, Status::Ok);
  ASSERT_EQ(file.Append(kRow1).status, Status::Ok);
  const std::string rotated = (directory / "log.csv.1").string();
  ASSERT_EQ(::rename(path.c_str(), rotated.c_str()), 0);
  ASSERT_EQ(file.Reopen().status, Status::Ok);
  ASSERT_EQ(file.Append(kRow2).status, Status::Ok);
  EXPECT_EQ(ReadAll(rotated), std::string(kHeader) + kRow1);
  EXPECT_EQ(ReadAll(path), std::string(kHeader) + kRow2);
}

}  // namespace
