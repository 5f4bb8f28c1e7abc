/*
 * Setting a colour repaints only when it differs from the current one; Paint then draws a single
 * rectangle over the control's full width and height.
 */
#include "FilledRectangle.h"

void FilledRectangle::setBrushColor(TColor color) {
  if (color == brushColor_) return;
  brushColor_ = color;
  Repaint();
}

void FilledRectangle::setPenColor(TColor color) {
  if (color == penColor_) return;
  penColor_ = color;
  Repaint();
}

void FilledRectangle::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Pen.Color = penColor_;
  canvas.Brush.Color = brushColor_;
  canvas.Brush.Style = bsSolid;
  canvas.Rectangle(0, 0, Width(), Height());
}
