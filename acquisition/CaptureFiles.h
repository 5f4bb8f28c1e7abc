#pragma once
// A triggered log's captures, each a log file of its own beside the file named (FILE-1.csv,
// FILE-2.csv … for FILE.csv; the first number no file has yet, so that a second run adds to the
// series): written row by row as the log's file is, crash-safe, locked, synced on its schedule. The
// rows while armed go to no file; the rows before a trigger that its pre-trigger time keeps go first.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ChannelTable.h"
#include "CsvFormat.h"
#include "LogFile.h"
#include "LogSettings.h"
#include "RowSink.h"
#include "TriggeredCapture.h"

// The plan a log's trigger settings give against the channel table, or why they give none
// ("--trigger: 'Ch9>1': there is no channel …").
std::variant<CapturePlan, std::string> ReadCapturePlan(const TriggerSettings& settings,
                                                       const ChannelTable& channels);

// The capture file numbered `number` beside `path`: "log.csv", 3 → "log-3.csv"; "log" → "log-3".
std::string NumberedPath(const std::string& path, int number);

class CaptureFiles : public RowSink, private CaptureSink {
 public:
  // plan.path names the series; each capture's file takes the rest of the plan.
  // The conditions are judged on the channels of the inputs' units and the math channels.
  CaptureFiles(CapturePlan capture, const ChannelUnitTable& units, const std::vector<MathChannel>& math,
               LogFilePlan plan, LogRowFormat format, LogFile::Say say, LogFile::Failed failed);
  ~CaptureFiles() override;

  bool Ready() override;
  bool Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
            const TChannelValues& values) override;
  // A capture under way ends with the log.
  void End() override;
  // The file of the capture under way, opened again (log rotation).
  void Reopen();

  bool GaveUp() const { return capturing_ && file_->GaveUp(); }
  int Captures() const { return capture_.Captures(); }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  bool Begin(int number, const CaptureRow& trigger, int preRows) override;
  bool Take(const CaptureRow& row) override;
  void End(CaptureEnd why) override;

  ChannelTable channels_;
  std::vector<double> values_;  // every channel's value in the row judged
  LogFilePlan plan_;
  LogRowFormat format_;
  LogFile::Say say_;
  LogFile::Failed failed_;
  TriggeredCapture capture_;
  std::unique_ptr<LogFile> file_;  // the last capture's
  bool capturing_ = false;         // into file_
  std::int64_t rows_ = 0;          // in it
  int nextNumber_ = 1;
  std::vector<std::string> names_;  // the captures' files, first to last
};
