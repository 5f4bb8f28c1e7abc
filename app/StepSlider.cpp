#include "StepSlider.h"

StepSlider::StepSlider(int min, int max, QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setRange(min, max);
  setSingleStep(1);
  setPageStep(1);
  setTickInterval(1);
  setTickPosition(QSlider::TicksAbove);

  // Every user move (drag, click, wheel, key) runs as an action that places the slider first and
  // then takes that place as the value; setValue from code raises no action. The value changes
  // exactly when the new place differs from it, so the flag never outlives its action.
  connect(this, &QAbstractSlider::actionTriggered, this, [this] { userMove_ = sliderPosition() != value(); });
  connect(this, &QAbstractSlider::valueChanged, this, [this] {
    if (!userMove_) return;
    userMove_ = false;
    emit UserMoved();
  });
}
