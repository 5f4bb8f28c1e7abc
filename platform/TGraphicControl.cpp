#include "TGraphicControl.h"

#include <QEvent>
#include <QPainter>

TGraphicControl::TGraphicControl(QWidget* parent) : QWidget(parent), canvas_(&image_) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_.OnChange = [this](const QRect&) { ScheduleUpdate(); };
}

void TGraphicControl::ScheduleUpdate() {
  // One pending update covers any number of drawing calls before the next paint event.
  if (updatePending_) return;
  updatePending_ = true;
  update();
}

void TGraphicControl::Invalidate() {
  dirty_ = true;
  ScheduleUpdate();
}

void TGraphicControl::Repaint() {
  SyncImageSize();
  if (!HasSurface()) {
    dirty_ = true;
    return;
  }
  dirty_ = false;
  Paint();
  ScheduleUpdate();
}

void TGraphicControl::paintEvent(QPaintEvent*) {
  updatePending_ = false;
  SyncImageSize();
  if (dirty_ && HasSurface()) {
    dirty_ = false;
    Paint();
    updatePending_ = false;
  }
  QPainter painter(this);
  painter.drawImage(rect(), image_);
}

void TGraphicControl::SyncImageSize() {
  const QSize wanted = HasSurface() ? size() : QSize();
  if (image_.size() == wanted) return;
  image_ = wanted.isEmpty() ? QImage() : QImage(wanted, QImage::Format_RGB32);
  if (!image_.isNull()) image_.fill(palette().color(QPalette::Window));
  canvas_.SetImage(&image_);
  dirty_ = true;
}

void TGraphicControl::resizeEvent(QResizeEvent*) {
  SyncImageSize();
  Invalidate();
}

void TGraphicControl::showEvent(QShowEvent*) {
  Invalidate();
}

void TGraphicControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange ||
      event->type() == QEvent::FontChange)
    Invalidate();
  QWidget::changeEvent(event);
}
