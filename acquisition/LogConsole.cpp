/*
 * Writes messages and one progress line to the same stream. A message first erases the progress
 * line, and the next ShowProgress draws it again below.
 */
#include "LogConsole.h"

#include "CsvFormat.h"
#include "SystemCalls.h"

LogConsole::LogConsole(std::FILE* err) : err_(err), terminal_(::isatty(::fileno(err)) == 1) {}

void LogConsole::Say(const std::string& line) {
  if (const int fd = ::fileno(err_); fd >= 0) {
    if (WaitWritable(fd, 100) == 0) return;
  }
  // Without the erase a message shorter than the progress line would leave the tail of it
  // standing.
  if (progressShown_) std::fputs("\r\033[K", err_);
  std::fputs(("morlu812: " + line + '\n').c_str(), err_);
  std::fflush(err_);
}

void LogConsole::SayNow(const std::string& line) {
  Say(WithUtcNow(line));
}

void LogConsole::ShowProgress(std::string line) {
  // At 80 columns a line of 80 bytes or more is cut to 79; a width of 0 or 1 cuts nothing.
  if (const unsigned columns = TerminalColumns(::fileno(err_)); columns > 1 && line.size() >= columns)
    line.resize(columns - 1u);
  std::fputs(("\r\033[K" + line).c_str(), err_);
  std::fflush(err_);
  progressShown_ = true;
}

std::string WithUtcNow(const std::string& line) {
  std::string text;
  AppendUtcTime(text, std::chrono::system_clock::now());
  return text + ' ' + line;
}

std::string SecondsText(std::chrono::nanoseconds span) {
  std::string text;
  // The cast drops what is below a millisecond: 1.2349 s reads "1.234 s".
  CsvFormat().AppendThousandths(text, std::chrono::duration_cast<std::chrono::milliseconds>(span).count());
  return text + " s";
}

std::string CountText(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}
