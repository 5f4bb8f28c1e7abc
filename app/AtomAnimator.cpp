#include "AtomAnimator.h"

#include <QPainter>
#include <cmath>
#include <numbers>

// Three orbits turned by 0, 60 and 120 degrees; each frame moves every electron a fifth of the way
// round, the three a third of a turn apart. Drawn at the screen's resolution, so that it is as
// sharp as the rest of the page.
QImage TAtomAnimator::DrawFrame(int frame, qreal ratio) {
  QImage image(QSize(FrameWidth, FrameHeight) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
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

TAtomAnimator::TAtomAnimator(QWidget* parent) : QWidget(parent) {
  DrawFrames();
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

void TAtomAnimator::DrawFrames() {
  const qreal ratio = devicePixelRatioF();
  for (int i = 0; i < FrameCount; ++i) frames_[i] = DrawFrame(i, ratio);
}

void TAtomAnimator::paintEvent(QPaintEvent*) {
  if (frames_[0].devicePixelRatio() != devicePixelRatioF()) DrawFrames();  // on another screen now
  QPainter painter(this);
  painter.drawImage(0, 0, frames_[frame_]);
}
