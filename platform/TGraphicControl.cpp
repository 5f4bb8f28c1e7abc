#include "TGraphicControl.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

TGraphicControl::TGraphicControl(QWidget* parent) : QWidget(parent), canvas_(&image_) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  ratio_ = PixelRatioOf(devicePixelRatioF());
  fractional_ = ratio_ != devicePixelRatioF();
  canvas_.OnChange = [this](const QRect& rect) {
    if (painting_) {
      paintChanged_ |= rect;  // asked for once the paint is done
      return;
    }
    showsLastPaint_ = false;
    ScheduleUpdate(rect);
  };
}

void TGraphicControl::RunPaint() {
  dirty_ = false;
  painting_ = true;
  Paint();
  painting_ = false;
  showsLastPaint_ = true;
  // So that whatever is drawn from outside until the next Paint reports itself.
  canvas_.ForgetReported();
  // One update for all that the paint changed: each update() call merges regions.
  if (!paintChanged_.isEmpty()) ScheduleUpdate(std::exchange(paintChanged_, QRect()));
}

void TGraphicControl::ScheduleUpdate(const QRect& rect) {
  // A redraw reports thousands of small changes; update() is asked again only when one reaches
  // outside what is already pending. What is pending is one rectangle, and all of it is passed to
  // update(), so that a change inside it is on its way to the screen. A hidden control is drawn
  // whole when it is shown.
  if (!isVisible() || pendingUpdate_.contains(rect)) return;
  pendingUpdate_ |= rect;
  update(ScreenArea(pendingUpdate_));
}

QRect TGraphicControl::ScreenArea(const QRect& changed) const {
  // At a fractional ratio the image is scaled down with smoothing, so a changed image pixel also
  // tints the screen pixels beside its own area.
  if (!fractional_) return changed;
  return changed.adjusted(-1, -1, 1, 1) & rect();
}

void TGraphicControl::Invalidate() {
  dirty_ = true;
  ScheduleUpdate(rect());
}

void TGraphicControl::Repaint() {
  SyncImageSize();
  if (!HasSurface()) {
    dirty_ = true;
    return;
  }
  RunPaint();
}

void TGraphicControl::paintEvent(QPaintEvent* event) {
  SyncPixelRatio();
  SyncImageSize();
  if (dirty_ && HasSurface()) RunPaint();
  // Whatever Paint changed lies inside this event's area or is scheduled anew.
  pendingUpdate_ = QRect();
  canvas_.ForgetReported();
  if (image_.isNull()) return;
  QPainter painter(this);
  // A fractional ratio scales the image down, smoothly. A part scaled on its own has its edge
  // blended with its own border and with what the screen held there, so each part is scaled with a
  // pixel more around it; the painter keeps to the event's area, which leaves that edge out.
  if (fractional_) painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRegion& region = event->region();
  for (const QRect& part : region) {
    const QRect drawn = fractional_ ? part.adjusted(-1, -1, 1, 1) & rect() : part;
    // A rectangle clip lets the raster engine copy whole rows; under the event's region it
    // blends span by span and hands tall areas to its thread pool, which costs a cursor step
    // more than all its own drawing. A region of one rectangle is such a clip already.
    if (fractional_ || region.rectCount() > 1) painter.setClipRect(part);
    painter.drawImage(drawn, image_, QRect(drawn.topLeft() * ratio_, drawn.size() * ratio_));
  }
}

void TGraphicControl::SyncPixelRatio() {
  const qreal screenRatio = devicePixelRatioF();
  const int ratio = PixelRatioOf(screenRatio);
  fractional_ = ratio != screenRatio;
  if (ratio == ratio_) return;
  ratio_ = ratio;
  imageFor_ = QSize(-1, -1);  // made anew at the new ratio
  SyncImageSize();
}

void TGraphicControl::SyncImageSize() {
  if (imageFor_ == size()) return;
  imageFor_ = size();
  const QSize wanted = HasSurface() ? size() * ratio_ : QSize();
  image_ = wanted.isEmpty() ? QImage() : QImage(wanted, QImage::Format_RGB32);
  if (!image_.isNull()) {
    image_.setDevicePixelRatio(ratio_);
    image_.fill(palette().color(QPalette::Window));
  }
  canvas_.SetImage(&image_);
  dirty_ = true;
  showsLastPaint_ = false;
}

void TGraphicControl::resizeEvent(QResizeEvent*) {
  SyncImageSize();
  Invalidate();
}

void TGraphicControl::showEvent(QShowEvent*) {
  SyncPixelRatio();
  Invalidate();
}

void TGraphicControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange ||
      event->type() == QEvent::FontChange)
    Invalidate();
  QWidget::changeEvent(event);
}

bool TGraphicControl::event(QEvent* event) {
  // The window went to another screen (Qt 6.6 and later also say so in an event of its own).
  if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
      || event->type() == QEvent::DevicePixelRatioChange
#endif
  ) {
    SyncPixelRatio();
    Invalidate();
  }
  return QWidget::event(event);
}
