#pragma once
// A horizontal track bar with the classic Position and OnChange: OnChange is raised when the user
// moves the bar (mouse, wheel, keyboard), never when code sets its position.

#include <QSlider>
#include <functional>

class StepSlider : public QSlider {
  Q_OBJECT

 public:
  // Positions min..max, one step per position, a tick mark at every position above the bar.
  StepSlider(int min, int max, QWidget* parent = nullptr);

  int Position() const { return value(); }
  // Sets the position without raising OnChange.
  void setPosition(int position) { setValue(position); }

  std::function<void(QObject* sender)> OnChange;

 private:
  // Set when a user action is about to change the value, taken by the change that follows.
  bool userMove_ = false;
};
