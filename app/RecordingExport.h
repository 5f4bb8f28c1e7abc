#pragma once
// What a saver reads of the recording it saves: whether it runs, how many samples it holds, and
// its samples as the clipboard text and as CSV, the same for the time and the XY recording.

#include <QByteArray>
#include <QString>

#include "CsvFormat.h"

class ChannelTable;
class Recording;
class TimeRecording;
class XyRecording;

class RecordingExport {
 public:
  virtual ~RecordingExport() = default;
  virtual const Recording& Model() const = 0;
  virtual QString Text() const = 0;
  virtual QByteArray Csv(DecimalStyle style) const = 0;
  // As a sigrok session; empty where the recording has no time axis to give it (XY).
  virtual QByteArray Sigrok() const { return {}; }
  virtual bool SavesSigrok() const { return false; }
};

// All eight channels, the files' rows dated from the recording's first reading; the files have the
// unit columns of the channels' units when saved.
class TimeRecordingExport final : public RecordingExport {
 public:
  TimeRecordingExport(const TimeRecording& recording, const ChannelTable& units)
      : recording_(recording), units_(units) {}
  const Recording& Model() const override;
  QString Text() const override;
  QByteArray Csv(DecimalStyle style) const override;
  QByteArray Sigrok() const override;
  bool SavesSigrok() const override { return true; }

 private:
  const TimeRecording& recording_;
  const ChannelTable& units_;
};

// The two channels on the axes now, X first.
class XyRecordingExport final : public RecordingExport {
 public:
  XyRecordingExport(const XyRecording& recording, const ChannelTable& units)
      : recording_(recording), units_(units) {}
  const Recording& Model() const override;
  QString Text() const override;
  QByteArray Csv(DecimalStyle style) const override;

 private:
  const XyRecording& recording_;
  const ChannelTable& units_;
};
