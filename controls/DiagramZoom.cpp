/*
 * Turns a diagram's wheel, mouse and key events into a new shown X range. A zoom or pan takes the
 * shown and whole ranges from the diagram, computes the next range with ZoomedAbout or PannedBy
 * and hands it back through Show. The diagram thus holds the range; kept here are the zoom limit,
 * the wheel's remainder and where a drag began.
 */
#include "DiagramZoom.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "Diagram.h"

// The diagram becomes the QObject parent too, so this object does not outlive the one diagram_
// refers to.
DiagramZoom::DiagramZoom(TDiagram& diagram) : QObject(&diagram), diagram_(diagram) {
  diagram_.installEventFilter(this);
}

ShownRange DiagramZoom::Shown() const {
  return {diagram_.ShownXmin(), diagram_.ShownXmax()};
}

ShownRange DiagramZoom::Whole() const {
  return {diagram_.Xmin(), diagram_.Xmax()};
}

ShownRange DiagramZoom::Zoomed(double anchor, double factor) const {
  const ShownRange whole = Whole();
  if (narrowestSpan_ > 0) return ZoomedAbout(Shown(), anchor, factor, whole, narrowestSpan_);
  return ZoomedAbout(Shown(), anchor, factor, whole);
}

void DiagramZoom::Show(ShownRange range) {
  diagram_.ShowXRange(range.Min, range.Max);
}

double DiagramZoom::ValueAt(double column) const {
  const TDiagramScale& s = diagram_.Scale();
  // Without a plot width XValueAt would divide by zero, so the middle of the scale is taken.
  if (s.PlotWidth <= 0) return (s.ScaleXmin + s.ScaleXmax) / 2;
  return XValueAt(s, column);
}

void DiagramZoom::ZoomIn() {
  const ShownRange shown = Shown();
  Show(Zoomed((shown.Min + shown.Max) / 2, kZoomFactor));
}

void DiagramZoom::ZoomOut() {
  const ShownRange shown = Shown();
  Show(Zoomed((shown.Min + shown.Max) / 2, 1 / kZoomFactor));
}

void DiagramZoom::ShowWhole() {
  diagram_.ShowWholeXRange();
}

void DiagramZoom::Pan(double shareOfShown) {
  const ShownRange shown = Shown();
  Show(PannedBy(shown, shareOfShown * shown.Span(), Whole()));
}

// At most one of the two pans happens, as both tests use the range read beforehand: with 10 to 20
// shown, x = 23 pans by 3, to 13 to 23.
void DiagramZoom::Reveal(double x) {
  if (!diagram_.XZoomed()) return;
  const ShownRange shown = Shown();
  if (x < shown.Min) Show(PannedBy(shown, x - shown.Min, Whole()));
  if (x > shown.Max) Show(PannedBy(shown, x - shown.Max, Whole()));
}

bool DiagramZoom::FollowEnd(double before, double after) {
  if (!diagram_.XZoomed()) return false;
  const ShownRange shown = Shown();
  if (before < shown.Min || before > shown.Max || after <= shown.Max) return false;
  // With 40 to 60 shown, an end moving from 58 to 63 gives 43 to 63. The zero shift only clamps
  // into the whole axis, which must therefore already reach the new end.
  Show(PannedBy({after - shown.Span(), after}, 0, Whole()));
  return true;
}

bool DiagramZoom::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &diagram_) return false;
  switch (event->type()) {
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      wheelEighths_ += wheel->angleDelta().y();
      // Three turns of 50 add up to 150: one notch, and 30 stay for the next event.
      const int notches = wheelEighths_ / 120;
      wheelEighths_ -= notches * 120;
      if (notches != 0) {
        const double anchor = ValueAt(wheel->position().x());
        Show(Zoomed(anchor, std::pow(kZoomFactor, notches)));
      }
      wheel->accept();
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        dragging_ = true;
        dragColumn_ = mouse->position().x();
        // Moves are computed from this range, not from the last one shown, so neither rounding nor
        // clamping at an axis end adds up during a drag.
        dragFrom_ = Shown();
      }
      return false;  // the diagram's own click handling goes on
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!dragging_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      const TDiagramScale& s = diagram_.Scale();
      if (s.PlotWidth > 0) {
        // Dragging 100 pixels right on a 400-pixel plot with a span of 20 gives -5: lower values
        // come into view and the curve follows the pointer.
        const double delta = (dragColumn_ - mouse->position().x()) / s.PlotWidth * dragFrom_.Span();
        if (diagram_.XZoomed()) Show(PannedBy(dragFrom_, delta, Whole()));
      }
      return false;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) dragging_ = false;
      return false;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool shift = key->modifiers() & Qt::ShiftModifier;
      switch (key->key()) {
        case Qt::Key_Plus: ZoomIn(); return true;
        case Qt::Key_Minus: ZoomOut(); return true;
        case Qt::Key_Home: ShowWhole(); return true;
        case Qt::Key_Left:
          if (!shift) return false;
          Pan(-kPanShare);
          return true;
        case Qt::Key_Right:
          if (!shift) return false;
          Pan(kPanShare);
          return true;
        default: return false;
      }
    }
    default: return false;
  }
}
