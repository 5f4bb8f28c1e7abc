#pragma once
// A time recording's samples as rows for a sink: each sample as the recording stores it, dated from
// the recording's first reading (utc is that reading's wall-clock time plus the sample's
// milliseconds, sinceStart the milliseconds), and the sink's End when the recording ends. Subscribed
// during a recording, the sink first gets the samples stored so far, so that it holds the whole
// recording. The sink stays subscribed for later recordings until it is unsubscribed, or until it
// refuses a row.

#include <QObject>

class RowSink;
class TimeRecording;

class TimeRecordingRows : public QObject {
  Q_OBJECT

 public:
  TimeRecordingRows(const TimeRecording& recording, RowSink& sink, QObject* parent = nullptr);

  // False when the sink refused one of the samples so far; it is not subscribed then.
  bool Subscribe();
  void Unsubscribe() { subscribed_ = false; }
  bool Subscribed() const { return subscribed_; }

 signals:
  // The recording's first count samples have gone to the sink.
  void Taken(int count);

 private:
  void Feed(int index);

  const TimeRecording& recording_;
  RowSink& sink_;
  bool subscribed_ = false;
};
