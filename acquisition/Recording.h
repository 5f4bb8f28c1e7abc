#pragma once
// What the time and the XY recording share: whether one runs, how many samples it holds, and the
// signals by which the pages that draw it and the keepers that save it follow it.

#include <QObject>

class Recording : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  bool Running() const { return running_; }
  // The samples the recording holds, from index 0.
  virtual int Count() const = 0;
  // Ends a running recording; its samples stay until the next start.
  void Stop();

 signals:
  // A recording has begun; Cleared came just before.
  void Started();
  // The recording has ended, by Stop or by a limit of its own.
  void Ended();
  // The samples are gone: a new recording fills the buffer from index 0.
  void Cleared();
  // Sample index has been stored.
  void SampleStored(int index);

 protected:
  // Clears, then starts; the derived recording has reset its own state before.
  void Begin();

 private:
  bool running_ = false;
};
