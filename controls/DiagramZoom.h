#pragma once
// Zoom and pan of a diagram's X axis by the user: the mouse wheel zooms about the value under the
// pointer, dragging with the left button pans, and while the diagram has the focus "+" and "-" zoom
// about the middle, Shift+Left and Shift+Right pan by a quarter of the shown range and Home shows
// the whole axis again. Each wheel notch or key halves or doubles the shown range.

#include <QObject>

#include "ShownRange.h"

class TDiagram;

class DiagramZoom : public QObject {
  Q_OBJECT

 public:
  explicit DiagramZoom(TDiagram& diagram);

  void ZoomIn();
  void ZoomOut();
  // Shows the whole axis, exactly as it is drawn unzoomed.
  void ShowWhole();
  // Pans by a share of the shown range, negative to the left.
  void Pan(double shareOfShown);
  // Pans a zoomed view just so far that x is in it.
  void Reveal(double x);
  // A recording's end has moved from `before` to `after`: when the end was in view and is now
  // past its right edge, the view pans so that the new end stands at the edge. True when it
  // panned (the diagram has been repainted then).
  bool FollowEnd(double before, double after);
  // The narrowest span zooming reaches, in axis units; 0 (the default) for kNarrowestShare of the
  // whole axis. A file's samples can be looked at more closely than a recording's 1500.
  void SetNarrowestSpan(double span) { narrowestSpan_ = span; }

  static constexpr double kZoomFactor = 0.5;  // per wheel notch and key
  static constexpr double kPanShare = 0.25;   // per key

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ShownRange Shown() const;
  ShownRange Whole() const;
  ShownRange Zoomed(double anchor, double factor) const;
  void Show(ShownRange range);
  // The axis value at a pixel column of the plot area.
  double ValueAt(double column) const;

  TDiagram& diagram_;
  double narrowestSpan_ = 0;
  int wheelEighths_ = 0;  // wheel turns not yet a whole notch (touchpads send small ones)
  bool dragging_ = false;
  double dragColumn_ = 0;
  ShownRange dragFrom_;
};
