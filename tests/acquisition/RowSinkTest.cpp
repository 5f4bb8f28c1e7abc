#include <gtest/gtest.h>

#include <QCoreApplication>

#include "LogFile.h"
#include "RowSink.h"
#ifndef _WIN32
#include "ScopedFileSizeLimit.h"
#endif
#include "TempDirectory.h"
#include "WriteAlongFile.h"

namespace {

using namespace std::chrono_literals;

// What a network output would have been given.
struct KeptRows : RowSink {
  bool Take(std::chrono::system_clock::time_point, std::chrono::microseconds,
            const TChannelValues& values) override {
    rows.push_back(values);
    return true;
  }
  std::vector<TChannelValues> rows;
};

#ifndef _WIN32  // a file size limit (setrlimit) is POSIX's
// The file fed as the window would feed it, without a headless log: the sinks after it get exactly
// the rows the file holds. The file may grow by two rows only (a size limit, where a full disk
// would stop it likewise); the third row's failure ends the file, is told once, and reaches no later sink.
TEST(RowSinkTest, ARowTheFileCannotTakeReachesNoLaterSink) {
  TempDirectory directory;
  const std::string path = (directory / "log.csv").string();
  std::string messages;
  std::vector<int> failures;
  const LogRowFormat format({1, 2}, DecimalStyle::Point);
  LogFile file(
      {.path = path}, format, [&](const std::string& line) { messages += line + '\n'; },
      [&](int status) { failures.push_back(status); });
  KeptRows network;
  RowSinks sinks;
  sinks.Add(file);
  sinks.Add(network);
  ASSERT_EQ(file.Open(), 0);

  const auto utc = std::chrono::system_clock::time_point(1'700'000'000s);
  std::string expected = format.Header();
  const auto values = [](int row) { return TChannelValues{row, 2 * row}; };
  for (const int row : {0, 1}) format.AppendRow(expected, utc, row * 1s, values(row));
  std::vector<bool> taken;
  {
    const ScopedFileSizeLimit limit(expected.size());
    for (const int row : {0, 1, 2}) taken.push_back(sinks.Take(utc, row * 1s, values(row)));
    sinks.End();
  }

  EXPECT_EQ(taken, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(failures, std::vector<int>{1});
  ASSERT_EQ(network.rows.size(), 2u);
  EXPECT_EQ(network.rows[1], values(1));
  EXPECT_EQ(ReadAll(path), expected);
  EXPECT_NE(messages.find("the rows written before stay in it"), std::string::npos) << messages;
}
#endif

// A file written along to is locked as a log's file is: a log refused while it is written along
// to, and a write-along refused on a log's file, the file untouched either way; closed, each lets
// the other in.
TEST(RowSinkTest, TheWriteAlongFileAndALogKeepEachOtherOff) {
  TempDirectory directory;
  const std::string path = (directory / "shared.csv").string();
  const LogRowFormat format({1, 2}, DecimalStyle::Point);
  std::string messages;
  const auto log = [&] {
    return std::make_unique<LogFile>(
        LogFilePlan{.path = path}, format, [&](const std::string& line) { messages += line + '\n'; },
        [](int) {});
  };
  WriteAlongFile along([](const AppendFile::Result&) {});

  ASSERT_EQ(along.Open(path, format).status, AppendFile::Status::Ok);
  EXPECT_EQ(log()->Open(), 1);
  EXPECT_NE(messages.find(path + " is being logged by "), std::string::npos) << messages;
  along.Close();
  const std::string written = ReadAll(path);

  const auto logging = log();
  ASSERT_EQ(logging->Open(), 0);
  EXPECT_EQ(along.Open(path, format).status, AppendFile::Status::Failed);
  EXPECT_TRUE(along.LockHeld());
  EXPECT_EQ(along.Holder().pid, QCoreApplication::applicationPid());
  EXPECT_FALSE(along.IsOpen());
  EXPECT_EQ(ReadAll(path), written);
  logging->End();
}

}  // namespace
