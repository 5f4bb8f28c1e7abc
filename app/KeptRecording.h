#pragma once
// What a keeper reads of the recording it keeps: whether it runs, how many samples it holds, and
// its samples as the clipboard text and as CSV, the same for the time and the XY recording.

#include <QByteArray>
#include <QString>

#include "CsvFormat.h"

class Recording;
class TimeRecording;
class XyRecording;

class KeptRecording {
 public:
  virtual ~KeptRecording() = default;
  virtual const Recording& Model() const = 0;
  virtual QString Text() const = 0;
  virtual QByteArray Csv(DecimalStyle style) const = 0;
};

// All eight channels, the files' rows dated from the recording's first reading.
class KeptTimeRecording final : public KeptRecording {
 public:
  explicit KeptTimeRecording(const TimeRecording& recording) : recording_(recording) {}
  const Recording& Model() const override;
  QString Text() const override;
  QByteArray Csv(DecimalStyle style) const override;

 private:
  const TimeRecording& recording_;
};

// The two channels on the axes now, X first.
class KeptXyRecording final : public KeptRecording {
 public:
  explicit KeptXyRecording(const XyRecording& recording) : recording_(recording) {}
  const Recording& Model() const override;
  QString Text() const override;
  QByteArray Csv(DecimalStyle style) const override;

 private:
  const XyRecording& recording_;
};
