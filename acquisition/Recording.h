#pragma once
// What the time and the XY recording share: whether one runs, how many samples it holds, the
// acquisition's pace it reads at, and the signals by which the pages that draw it and the savers
// that save it follow it. A recording is its own recorder: it switches its pace and takes the
// pace's readings itself, so that a page only shows it and passes the user's choices on.

#include <QObject>

class Acquisition;
class ReadingPace;

class Recording : public QObject {
  Q_OBJECT

 public:
  Recording(Acquisition& acquisition, ReadingPace& pace, QObject* parent);

  bool Running() const { return running_; }
  // The samples the recording holds, from index 0.
  virtual int Count() const = 0;
  // Ends a running recording; its samples stay until the next start.
  void Stop();
  // As the window goes: the pace is switched off and no reading reaches the recording any more. A
  // running recording is not ended; its samples stay as they are.
  void Release();

 signals:
  // A recording has begun; Cleared came just before.
  void Started();
  // The recording has ended, by Stop or by a limit of its own.
  void Ended();
  // The samples are gone: a new recording stores from index 0.
  void Cleared();
  // Sample index has been stored.
  void SampleStored(int index);

 protected:
  // Clears, then starts; the derived recording has reset its own state before.
  void Begin();
  // What a derived recording does as it ends, before Ended goes out.
  virtual void Ending() {}

  Acquisition& acquisition_;
  ReadingPace& pace_;

 private:
  bool running_ = false;
};
