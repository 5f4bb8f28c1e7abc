// The real program logging into a Windows pipe (as cmd and PowerShell make them for "| reader"),
// whose reader stops reading, reads again and then goes: the log says each, and never hangs in a write.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The program as Windows names it (the build gives its path in POSIX form, on wine's drive Z:).
std::wstring ProgramPath() {
  std::string path = MORLU812_PROGRAM;
  for (char& c : path)
    if (c == '/') c = '\\';
  if (path.starts_with('\\')) path = "Z:" + path;
  return std::wstring(path.begin(), path.end());
}

class Text {
 public:
  void Append(const char* bytes, DWORD size) {
    const std::lock_guard lock(mutex_);
    text_.append(bytes, size);
  }
  std::string Get() const {
    const std::lock_guard lock(mutex_);
    return text_;
  }
  bool WaitFor(const std::string& part, std::chrono::seconds limit) const {
    for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (Get().find(part) != std::string::npos) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace

TEST(StalledPipe, AReaderThatStallsReadsAgainAndGoesIsToldAndTheLogEnds) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
  ASSERT_TRUE(::CreatePipe(&outRead, &outWrite, &inherited, 4096));
  ASSERT_TRUE(::CreatePipe(&errRead, &errWrite, &inherited, 0));
  ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = INVALID_HANDLE_VALUE;
  start.hStdOutput = outWrite;
  start.hStdError = errWrite;
  std::wstring command = L"\"" + ProgramPath() + L"\" --simulate --log - --interval 5ms";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                               &process));
  ::CloseHandle(outWrite);
  ::CloseHandle(errWrite);
  ::CloseHandle(process.hThread);

  Text err;
  std::thread errors([&err, errRead] {
    char buffer[512];
    DWORD got = 0;
    while (::ReadFile(errRead, buffer, sizeof buffer, &got, nullptr) && got > 0) err.Append(buffer, got);
  });

  // Nothing is read: the pipe fills, and the log says so instead of blocking in its write.
  EXPECT_TRUE(err.WaitFor("standard output takes no rows (a stalled reader?)", 20s)) << err.Get();

  // The reader reads again, then goes (the reading thread closes its end, so no close waits for a read).
  Text rows;
  std::atomic<bool> leave = false;
  std::thread reader([&rows, &leave, outRead] {
    char buffer[4096];
    DWORD got = 0;
    while (!leave && ::ReadFile(outRead, buffer, sizeof buffer, &got, nullptr) && got > 0)
      rows.Append(buffer, got);
    ::CloseHandle(outRead);
  });
  EXPECT_TRUE(err.WaitFor("standard output takes rows again", 20s)) << err.Get();
  leave = true;
  reader.join();

  const DWORD waited = ::WaitForSingleObject(process.hProcess, 30000);
  if (waited != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 99);
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "the log did not end after its reader had gone";
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hProcess);
  errors.join();
  ::CloseHandle(errRead);
  EXPECT_EQ(exitCode, 1u) << err.Get();
  EXPECT_NE(err.Get().find("standard output: its reader has gone (the pipe was closed)"), std::string::npos)
      << err.Get();
  EXPECT_TRUE(rows.Get().starts_with("utc,t/s,Ch1/V,")) << rows.Get().substr(0, 200);
}
