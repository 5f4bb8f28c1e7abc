#pragma once
// What a diagram shows over its picture on the screen only, such as a cursor: painted after the
// kept image is copied, so that taking it away is an update of its area and nothing is redrawn.

class QPainter;

class DiagramOverlay {
 public:
  virtual ~DiagramOverlay() = default;
  // Paints in the diagram's logical pixels; the painter is clipped to the area being updated.
  virtual void PaintOver(QPainter& painter) const = 0;
};
