#pragma once
// A cursor that reads values off a diagram's curves: with the pointer over the diagram it stands at
// the recorded sample nearest to the pointer, and while the diagram has the focus Left and Right
// move it sample by sample. It shows a mark at the sample (a line across the plot area for a time
// curve, a ring around an XY point) and a box in the top margin, on the side away from the mark,
// with the readout, which the curves under it show through. Leaving the diagram takes it away.
//
// The cursor is an overlay: it is painted over the diagram's kept picture on the screen, and a move
// updates just the areas it left and entered, so that no curve is redrawn for it.

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <vector>

#include "DiagramLegend.h"
#include "DiagramOverlay.h"
#include "TCanvas.h"
#include "TextCellCopies.h"

class TDiagram;

// What the cursor shows at one sample, in the diagram's pixels.
struct CursorReadout {
  QPoint Mark;       // the sample: its column for a line, its point for a ring
  bool Line = true;  // a line across the plot area, else a ring around Mark
  struct Dot {
    QPoint At;
    TColor Color;
  };
  std::vector<Dot> Dots;           // the curves' values at a line's sample
  std::vector<LegendEntry> Texts;  // the readout, item by item, in their colours
};

// The recorded samples, as the page that draws them knows them.
class CursorSource {
 public:
  virtual ~CursorSource() = default;
  virtual int Count() const = 0;
  // The sample nearest to a pixel of the diagram; -1 when there is none.
  virtual int NearestTo(QPoint pixel) const = 0;
  virtual CursorReadout ReadoutAt(int index) const = 0;
};

class DiagramCursor : public QObject, public DiagramOverlay {
  Q_OBJECT

 public:
  // Gives the diagram the focus on a click or Tab, for the arrow keys. The owner keeps the cursor
  // and destroys it before the diagram and the source.
  DiagramCursor(TDiagram& diagram, const CursorSource& source);
  ~DiagramCursor() override;

  // The sample the cursor stands at; -1 while it is not shown.
  int Index() const { return index_; }
  // Shows the cursor at a sample, or takes it away for an index out of the recording.
  void SetIndex(int index);
  void Hide() { SetIndex(-1); }
  // The readout's items as shown; empty while hidden.
  const std::vector<LegendEntry>& Texts() const { return readout_.Texts; }
  // Where the box stands; empty while hidden.
  QRect Box() const { return box_; }

  void PaintOver(QPainter& painter, const QRect& area) const override;

 signals:
  // The arrow keys have moved the cursor to a sample, which may lie outside a zoomed view.
  void Stepped(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Takes the readout of the current sample anew (after a repaint it may stand elsewhere) and
  // updates the screen where the cursor was and where it is now.
  void Refresh();
  // The box for the readout: its place, and its picture. Gives the diagram's pixels it changed:
  // where the box stands as before, just the characters that differ.
  QRegion LayOutBox();
  // The picture's curves where the box stands, and letting them show over a part of the box (in
  // its logical pixels).
  void FindCurvesUnderBox();
  void ShowCurvesThrough(const QRect& part);
  // The mark with its rings.
  QRegion MarkArea() const;
  void MoveBy(int step);
  // A line's column across the plot area, with its rings.
  QRect LineArea() const;

  TDiagram& diagram_;
  const CursorSource& source_;
  int index_ = -1;
  CursorReadout readout_;
  // The box at the diagram's pixel ratio, copied to the screen: drawn whole where it moves or its
  // items flow anew, else only in the characters that change from one sample to the next.
  QRect box_;
  QImage boxImage_;
  std::vector<QPoint> itemsAt_;          // where each item's text stands in the box
  std::vector<LegendEntry> itemsDrawn_;  // what the box shows; empty after a repaint
  struct CurvePixel {
    QPoint at;  // in the box's image
    QRgb colour;
  };
  std::vector<CurvePixel> curvesUnderBox_;
  TextCellCopies texts_;
};
