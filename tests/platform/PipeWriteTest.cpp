// Writing into a pipe whose reader stalls: the writer learns that the pipe is full within the time it
// asks for instead of blocking, gets on once the reader reads, and hears of a reader that has gone.
// On Windows the write goes to a thread of the pipe's own (a pipe there has no poll).
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "SystemCalls.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
#ifdef _WIN32
    EXPECT_EQ(::_pipe(ends, 4096, _O_BINARY), 0);
#else
    EXPECT_EQ(::pipe(ends), 0);
#endif
    read = ends[0];
    write = ends[1];
  }
  ~Pipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
};

std::string Chunk(int number) {
  return std::string(1000, static_cast<char>('a' + number % 26));
}

}  // namespace

TEST(PipeWriteTest, AStalledReaderIsNoticedInTimeAndOneThatReadsAgainGetsEveryByteInOrder) {
#ifndef _WIN32
  std::signal(SIGPIPE, SIG_IGN);  // as the program does: a reader that has gone is EPIPE
#endif
  Pipe pipe;
  std::string sent;
  bool full = false;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10000 && !full; ++i) {  // a pipe holds 4 KiB (Windows) to 64 KiB (Linux)
    if (WaitWritable(pipe.write, 20) == 0) {
      full = true;
      break;
    }
    const std::string chunk = Chunk(i);
    ssize_t count = WriteSome(pipe.write, chunk.data(), chunk.size());
    while (count < 0 && errno == EAGAIN) count = WriteSome(pipe.write, chunk.data(), chunk.size());
    ASSERT_GT(count, 0) << std::strerror(errno);
    sent += chunk.substr(0, static_cast<std::size_t>(count));
    if (static_cast<std::size_t>(count) < chunk.size()) full = true;  // POSIX: a part went in
  }
  ASSERT_TRUE(full) << "10 MB went into a pipe that nobody read";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(WaitWritable(pipe.write, 0), 0);
#ifdef _WIN32
  // A write still under way when the pipe is to be closed is waited for only as long as asked.
  EXPECT_FALSE(FinishWrites(pipe.write, 50));
#endif

  // The reader reads again: what was handed over arrives whole and in order, and there is room again.
  std::string received(sent.size(), '\0');
  for (std::size_t got = 0; got < received.size();) {
    const auto count = ::read(pipe.read, received.data() + got, static_cast<unsigned>(received.size() - got));
    ASSERT_GT(count, 0);
    got += static_cast<std::size_t>(count);
  }
  EXPECT_EQ(received, sent);
  EXPECT_EQ(WaitWritable(pipe.write, 5000), 1);

  // The reader goes: a write fails with EPIPE, at once or (handed over on Windows) at the next one.
  ::close(pipe.read);
  pipe.read = -1;
  const std::string row = "2027-01-03T10:00:00.000Z,0.000,1.000\n";
  ssize_t count = WriteSome(pipe.write, row.data(), row.size());
  if (count >= 0) {
    EXPECT_EQ(WaitWritable(pipe.write, 5000), 1);
    count = WriteSome(pipe.write, row.data(), row.size());
  }
  EXPECT_EQ(count, -1);
  EXPECT_EQ(errno, EPIPE);
  EXPECT_TRUE(FinishWrites(pipe.write, 5000));
}
