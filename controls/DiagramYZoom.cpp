/*
 * Turns keys, double clicks and Ctrl with the wheel into changes of a diagram's Y axis. The
 * constructor makes the actions and hooks the object into the diagram's events. Keys and wheel
 * both end in Zoom or Pan, which hand over to the owner's callback if there is one and otherwise
 * compute a new range from the shown one and pass it to ShowYRange. Showing the whole and fitting
 * exist only as callbacks, so without them those actions do nothing.
 */
#include "DiagramYZoom.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "AxisRange.h"
#include "Diagram.h"
#include "DiagramGrid.h"

DiagramYZoom::DiagramYZoom(TDiagram& diagram, Steps steps, const QString& whole, const QString& wholeHint,
                           const QString& wholeName)
    : QObject(&diagram), diagram_(diagram), steps_(std::move(steps)) {
  // Installed after the X axis's zoom, the filter sees Ctrl with the wheel first.
  diagram_.installEventFilter(this);
  const auto addAction = [this](const QString& text, const QString& name, QList<QKeySequence> keys,
                                const QString& hint, auto slot) {
    auto* action = new QAction(text, &diagram_);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setToolTip(hint);
    diagram_.addAction(action);
    connect(action, &QAction::triggered, this, slot);
    actions_.push_back(action);
  };
  // Must stay the first action added: WholeAction() returns the front of actions_.
  addAction(whole, wholeName, {QKeySequence(Qt::Key_Home)}, wholeHint, [this] {
    if (steps_.ShowWhole) steps_.ShowWhole();
  });
  addAction(tr("Y an die Daten anpassen"), QStringLiteral("fitYAction"), {QKeySequence(Qt::Key_F)},
            tr("Die Y-Achsen auf die Werte im gezeigten Bereich (auch ein Doppelklick)"), [this] {
              if (steps_.Fit) steps_.Fit();
            });
  addAction(tr("Y vergrößern"), QStringLiteral("zoomInYAction"),
            {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
            tr("Die Y-Achsen strecken (auch Strg mit dem Mausrad, um den Zeiger)"), [this] { ZoomIn(); });
  addAction(tr("Y verkleinern"), QStringLiteral("zoomOutYAction"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
            tr("Die Y-Achsen stauchen (auch Strg mit dem Mausrad)"), [this] { ZoomOut(); });
  addAction(tr("Y nach oben"), QStringLiteral("panUpYAction"), {QKeySequence(Qt::SHIFT | Qt::Key_Up)},
            tr("Die Y-Achsen um einen Schritt zu höheren Werten verschieben"), [this] { Pan(1); });
  addAction(tr("Y nach unten"), QStringLiteral("panDownYAction"), {QKeySequence(Qt::SHIFT | Qt::Key_Down)},
            tr("Die Y-Achsen um einen Schritt zu tieferen Werten verschieben"), [this] { Pan(-1); });
}

void DiagramYZoom::AddEntries(QMenu& menu) const {
  menu.addSeparator();
  // Qt menus hide their actions' tool tips by default; this shows the hints, for the whole menu
  // passed in.
  menu.setToolTipsVisible(true);
  for (QAction* action : actions_) menu.addAction(action);
}

void DiagramYZoom::Zoom(double factor, double share) {
  share = std::clamp(share, 0.0, 1.0);
  // The owner's callback replaces all that follows, the limit on narrow ranges and the rounding
  // included.
  if (steps_.Zoom) return steps_.Zoom(factor, share);
  const double min = diagram_.ShownYmin(), max = diagram_.ShownYmax();
  // No closer than a float's resolution of the values shows them apart.
  if (factor < 1 && TooNarrowToZoomIn(min, max)) return;
  const auto [low, high] = ScaledAbout(min, max, factor, share);
  FitTo(low, high);
}

void DiagramYZoom::Pan(int steps) {
  if (steps_.Pan) return steps_.Pan(steps);
  const double min = diagram_.ShownYmin(), max = diagram_.ShownYmax();
  // Written negated so that a NaN bound is turned away as well as an empty or reversed range.
  if (!(max > min)) return;
  const double step = EffectiveStep(min, max, diagram_.ShownYdiv());
  // Both ends move by the same amount, so the span stays: with a step of 10, Pan(-1) turns 0 to 50
  // into -10 to 40.
  diagram_.ShowYRange(min + steps * step, max + steps * step, diagram_.ShownYdiv());
}

void DiagramYZoom::FitTo(double low, double high) {
  const AxisRange range = RoundRange(low, high);
  diagram_.ShowYRange(range.Min, range.Max, range.Step);
}

bool DiagramYZoom::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &diagram_) return false;
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && steps_.Fit) steps_.Fit();
    return false;  // the diagram's own double click goes on
  }
  if (event->type() != QEvent::Wheel) return false;
  auto* wheel = static_cast<QWheelEvent*>(event);
  // Without Ctrl the event passes on unhandled, leaving the plain wheel to other filters and the
  // diagram.
  if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
  // Ctrl with the wheel zooms the Y axes about the value under the pointer, a notch at a time.
  wheelEighths_ += wheel->angleDelta().y();
  // Division truncates towards zero, so the remainder keeps its sign: 200 gives one notch and
  // leaves 80, -200 gives -1 and leaves -80.
  const int notches = wheelEighths_ / 120;
  wheelEighths_ -= notches * 120;
  const TDiagramScale& s = diagram_.Scale();
  // The height is a divisor below. With PlotTop 10, PlotHeight 200 and the pointer at 60, the
  // share is 150 / 200 = 0.75; two notches give the factor 0.25, minus one gives 2.
  if (notches != 0 && s.PlotHeight > 0)
    Zoom(std::pow(kZoomFactor, notches), (s.PlotTop + s.PlotHeight - wheel->position().y()) / s.PlotHeight);
  // Consumed even before a whole notch has gathered, so that small turns with Ctrl do not reach
  // the X axis's zoom.
  wheel->accept();
  return true;
}
