#include "AtomAnimator.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace {

// Three orbits turned by 0, 60 and 120 degrees; each frame moves every electron a fifth of the way
// round, the three a third of a turn apart.
QImage DrawAtomFrame(int frame) {
  QImage image(TAtomAnimator::FrameWidth, TAtomAnimator::FrameHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(17, 12);
  const double rx = 15.0, ry = 5.0;
  for (int orbit = 0; orbit < 3; ++orbit) {
    painter.save();
    painter.rotate(orbit * 60.0);
    painter.setPen(QPen(QColor(0, 0, 128), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), rx, ry);
    const double angle = 2 * std::numbers::pi * (frame / double(TAtomAnimator::FrameCount) + orbit / 3.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 96, 255));
    painter.drawEllipse(QPointF(rx * std::cos(angle), ry * std::sin(angle)), 2.0, 2.0);
    painter.restore();
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(200, 0, 0));
  painter.drawEllipse(QPointF(0, 0), 3.0, 3.0);
  return image;
}

}  // namespace

TAtomAnimator::TAtomAnimator(QWidget* parent) : QWidget(parent) {
  for (int i = 0; i < FrameCount; ++i) frames_[i] = DrawAtomFrame(i);
  resize(FrameWidth, FrameHeight);
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(FrameMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &TAtomAnimator::NextFrame);
}

void TAtomAnimator::setAnimate(bool animate) {
  if (animate == animate_) return;
  animate_ = animate;
  if (animate_)
    timer_.start();
  else
    timer_.stop();
}

void TAtomAnimator::NextFrame() {
  frame_ = (frame_ + 1) % FrameCount;
  update();
}

void TAtomAnimator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, frames_[frame_]);
}
