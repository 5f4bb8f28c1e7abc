#pragma once
// A horizontal slider in whole steps that tells the user's moves apart: UserMoved is raised when
// the user moves it (mouse, wheel, keyboard), never when code sets its position.

#include <QSlider>

class StepSlider : public QSlider {
  Q_OBJECT

 public:
  // Positions min..max, one step per position, a tick mark at every position above the bar.
  StepSlider(int min, int max, QWidget* parent = nullptr);

  int Position() const { return value(); }
  // Sets the position without raising UserMoved.
  void setPosition(int position) { setValue(position); }

 signals:
  // The user has moved the slider to a new position.
  void UserMoved();

 private:
  // Set when a user action is about to change the value, taken by the change that follows.
  bool userMove_ = false;
};
