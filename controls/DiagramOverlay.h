#pragma once
// What a diagram shows over its picture on the screen only, such as a cursor: painted after the
// kept image is copied, so that taking it away is an update of its area and nothing is redrawn.

class QPainter;
class QRect;

class DiagramOverlay {
 public:
  virtual ~DiagramOverlay() = default;
  // Paints what of it lies in area, in the diagram's logical pixels; the painter is clipped to it.
  virtual void PaintOver(QPainter& painter, const QRect& area) const = 0;
};
