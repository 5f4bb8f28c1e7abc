#pragma once
// The log the window runs (--window with --log, --mqtt or --influx): the headless log's rows
// (RowLog), on the acquisition the window's pages read from, so that the file, the broker and the
// database get the rows, the schedule and the bytes they get without a window. Its messages and its
// summary go to standard error, in English as the command line's; a section of the status line says
// what it is at ("Protokoll box.csv · Zeilen: 120"), and whether it has ended or stopped. SIGINT and
// SIGTERM end the log with its summary and then the program, without the window's close question;
// SIGHUP reopens the file. Otherwise it runs until the window closes, or until its duration or count
// is reached, or a file or output cannot go on; the window stays open then.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "LogConsole.h"
#include "RowLog.h"

class Acquisition;
class ElidedLabel;
class QStatusBar;
class SignalPipe;

class WindowLog : public QObject {
  Q_OBJECT

 public:
  // Its section goes at the right end of statusLine.
  WindowLog(LogSettings settings, Acquisition& acquisition, QStatusBar& statusLine, std::FILE* err = stderr,
            LogTiming timing = {});
  ~WindowLog() override;

  // Opens the file and reaches the outputs, then runs; 0, or the exit status after saying why not.
  int Start();
  // Ends the log if it still runs (the window has closed); its exit status.
  int Finish();

  const RowLog& Log() const { return *log_; }
  // Gives way first when the status line is short, cut in the middle so that the rows stay in view.
  ElidedLabel* Section = nullptr;

  // Brings the section up to date; a timer does so every second while the log runs.
  void ShowState();

 private:
  const Acquisition& acquisition_;
  QString name_;   // the file's name, or the outputs'
  QString where_;  // the file's path, or the outputs' URLs
  QTimer stateTimer_;
  LogConsole console_;
  std::unique_ptr<RowLog> log_;
  std::unique_ptr<SignalPipe> signals_;
};
