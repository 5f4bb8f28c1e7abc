#pragma once
// The Y axis's zoom and "fit to the data" by the user, the same on every diagram that has them:
// F or a double click fits the axis to the values shown, Ctrl++ and Ctrl+- zoom it about the
// middle and Ctrl with the wheel about the pointer, Shift+Up and Shift+Down move it by a grid step,
// and Home shows the diagram as its owner set it up. The keys work while the diagram has the focus;
// AddEntries names them in the diagram's menu.
//
// Unless the owner gives steps of its own (a diagram with a Y scale per unit does), zooming and
// moving act on the diagram's shown Y range (TDiagram::ShowYRange), always on round steps
// (AxisRange.h), and FitTo shows the values the owner found; Ymin, Ymax and Ydiv stay as written,
// so that showing the whole gives back the axis exactly.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class TDiagram;

class DiagramYZoom : public QObject {
  Q_OBJECT

 public:
  struct Steps {
    std::function<void()> ShowWhole;  // Home
    std::function<void()> Fit;        // F, a double click
    // Every Y range scaled by factor (below 1 zooms in) about the value at `share` of the plot's
    // height (0 at the bottom, 1 at the top); null for the diagram's shown Y range.
    std::function<void(double factor, double share)> Zoom;
    // Every Y range moved by whole grid steps, up for a positive count; null for the shown range.
    std::function<void(int steps)> Pan;
  };

  // `whole` and `wholeHint` name Home's entry ("Ganze Aufzeichnung"); its action is called
  // `wholeName`.
  DiagramYZoom(TDiagram& diagram, Steps steps, const QString& whole, const QString& wholeHint,
               const QString& wholeName);

  // A separator and the entries with their keys.
  void AddEntries(QMenu& menu) const;
  QAction* WholeAction() const { return actions_.front(); }

  // What the keys and the mouse do.
  void ZoomIn() { Zoom(kZoomFactor, 0.5); }
  void ZoomOut() { Zoom(1 / kZoomFactor, 0.5); }
  void Zoom(double factor, double share);
  void Pan(int steps);

  // The diagram's shown Y range on round steps that hold [low, high].
  void FitTo(double low, double high);

  static constexpr double kZoomFactor = 0.5;  // per key and wheel notch

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDiagram& diagram_;
  Steps steps_;
  std::vector<QAction*> actions_;
  int wheelEighths_ = 0;  // Ctrl+wheel turns not yet a whole notch
};
