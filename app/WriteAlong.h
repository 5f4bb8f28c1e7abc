#pragma once
// "In Datei mitschreiben …" of the time page: while it is on, the time recording's samples go to a
// file written along (WriteAlongFile, fed by TimeRecordingRows): each sample stored is in the file at
// once, and a crash loses at most the last second's rows. It stays on for later recordings until it
// is turned off. Turned on during a recording, it first writes the samples taken so far, so that the
// file holds the whole recording. The file is CSV as the log writes it, or in the German style, as
// chosen with the file, with the unit columns of the channels' units at the moment it is turned on:
// a file keeps the columns its header names.
//
// A file that fails turns writing along off and says so without holding up the recording: the
// samples stay in the window, whole, as if it had never been on.

#include <QObject>
#include <QString>

#include "AppendFile.h"
#include "TimeRecordingRows.h"
#include "WriteAlongFile.h"

// What went wrong with the file written along to, in German: "der Datenträger ist voll".
QString WriteAlongFailureText(const AppendFile::Result& failure);
// Who writes to the file already, as its lock names them: "das Protokoll dieses Programms schreibt
// schon in die Datei, …".
QString LockHeldText(const LockHolder& holder);

class ChannelTable;
class QAction;
class QLabel;
class RecordingSaver;
class QWidget;
class TimeRecording;
struct SaveContext;

class WriteAlong : public QObject {
  Q_OBJECT

 public:
  // Adds its checkable entry to the saver's menu; page is the time page, where its dialogs open;
  // label is the status line's section that names the file while writing along is on.
  WriteAlong(const TimeRecording& recording, const ChannelTable& units, QWidget& page, RecordingSaver& saver,
             SaveContext& context, QLabel& label, QObject* parent = nullptr);

  QAction* Action = nullptr;  // "In Datei mitschreiben …", checked while on

  bool IsOn() const { return file_.IsOpen(); }

 private:
  void Toggled(bool on);
  bool TurnOn();
  void TurnOff();
  void Fail(const AppendFile::Result& failure);
  void ShowState();

  const ChannelTable& units_;
  QWidget& page_;
  RecordingSaver& saver_;
  SaveContext& context_;
  QLabel& label_;
  WriteAlongFile file_;
  TimeRecordingRows rows_;
};
