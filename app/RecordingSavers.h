#pragma once
// The window's saving of its recordings: a saver for the time and the XY page, writing along on
// the time page, the status line's sections at its right (the write-along file while it is on, the
// progress of each running recording), and the question before closing the window.

#include <QObject>
#include <QTimer>
#include <memory>

#include "MillisecondClock.h"
#include "RecordingSaver.h"

class ChannelTable;
class ElidedLabel;
class QLabel;
class QStatusBar;
class TimePage;
class TimeRecording;
class WriteAlong;
class XyPage;
class XyRecording;

class RecordingSavers : public QObject {
  Q_OBJECT

 public:
  // The files saved and written along have the unit columns of units.
  RecordingSavers(TimePage& timePage, TimeRecording& time, XyPage& xyPage, XyRecording& xy,
                  const ChannelTable& units, QStatusBar& statusBar, QObject* parent = nullptr);
  ~RecordingSavers() override;

  SaveContext Context;  // tests replace its dialogs and clock
  std::unique_ptr<RecordingSaver> Time;
  std::unique_ptr<RecordingSaver> Xy;
  WriteAlong* TimeWriteAlong = nullptr;
  // The XY recording's clock, for its progress; the time recording's progress goes by its
  // stopwatch's clock.
  MillisecondClock XyClock = SystemMilliseconds;

  // Status line sections, hidden while they have nothing to say.
  ElidedLabel* WriteAlongSection = nullptr;
  QLabel* TimeProgressSection = nullptr;
  QLabel* XyProgressSection = nullptr;

  // Brings the progress sections up to date; a timer does so every second.
  void ShowProgress();
  // Whether the window may close now: it waits for files being saved, then asks once whether to
  // discard when a recording runs or holds samples neither copied, saved nor written along; with
  // "Speichern …" it closes once each of them is saved.
  bool MayClose();

 private:
  void ShowTimeProgress();
  void ShowXyProgress();

  TimeRecording& time_;
  XyRecording& xy_;
  QTimer progressTimer_;
  std::uint32_t timeStart_ = 0;  // on the time recording's stopwatch clock
  std::uint32_t xyStart_ = 0;
};
