/*
 * Paints a bordered rectangle from two colours; a setter asks for a repaint only when its colour
 * really changes.
 */
#include "TShape.h"

#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent) {
  // Qt then skips erasing the background, so paintEvent must cover every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::setBrushColor(TColor color) {
  if (color == brushColor_) return;
  brushColor_ = color;
  update();
}

void TShape::setPenColor(TColor color) {
  if (color == penColor_) return;
  penColor_ = color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(penColor_));
  if (width() > 2 && height() > 2) painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(brushColor_));
}
