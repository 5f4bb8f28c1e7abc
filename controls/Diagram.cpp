#include "Diagram.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>

#include "DiagramClip.h"
#include "DiagramGrid.h"
#include "DiagramLabel.h"
#include "DiagramOverlay.h"
#include "ShownRange.h"

namespace {

// Stores the value when it differs; a repainting property then paints before the write returns.
template <class T>
void Write(TDiagram& diagram, T& field, const T& value, bool repaint) {
  if (field == value) return;
  field = value;
  if (repaint) diagram.Repaint();
}

constexpr bool kRepaints = true;
constexpr bool kStoresOnly = false;

}  // namespace

TDiagram::TDiagram(QWidget* owner) : TGraphicControl(owner) {
  Canvas()->Font.Name = QStringLiteral("ARIAL");
  resize(300, 200);
  setMouseTracking(true);
}

void TDiagram::setColor(TColor color) {
  Write(*this, color_, color, kRepaints);
}
void TDiagram::setColorGrid(TColor color) {
  Write(*this, colorGrid_, color, kRepaints);
}
void TDiagram::setColorText(TColor color) {
  Write(*this, colorText_, color, kRepaints);
}
void TDiagram::setColorPoint(TColor color) {
  Write(*this, colorPoint_, color, kStoresOnly);
}
void TDiagram::setColorLine(TColor color) {
  Write(*this, colorLine_, color, kStoresOnly);
}
void TDiagram::setSample(bool sample) {
  Write(*this, sample_, sample, kRepaints);
}
void TDiagram::setCaptionX(const QString& caption) {
  captionX_ = caption;
}
void TDiagram::setCaptionY(const QString& caption) {
  captionY_ = caption;
}
void TDiagram::setCaption(const QString& caption) {
  caption_ = caption;
}
void TDiagram::setXmin(double value) {
  if (xmin_ != value) xZoomed_ = false;  // a new axis is shown whole
  Write(*this, xmin_, value, kRepaints);
}
void TDiagram::setXmax(double value) {
  if (xmax_ != value) xZoomed_ = false;  // a new axis is shown whole
  Write(*this, xmax_, value, kRepaints);
}
void TDiagram::setXdiv(double value) {
  if (xdiv_ != value) xZoomed_ = false;  // a new axis is shown whole
  Write(*this, xdiv_, value, kRepaints);
}
void TDiagram::setYmin(double value) {
  if (ymin_ != value) yZoomed_ = false;  // a new axis is shown as it is
  Write(*this, ymin_, value, kRepaints);
}
void TDiagram::setYmax(double value) {
  if (ymax_ != value) yZoomed_ = false;  // a new axis is shown as it is
  Write(*this, ymax_, value, kRepaints);
}
void TDiagram::setYdiv(double value) {
  if (ydiv_ != value) yZoomed_ = false;  // a new axis is shown as it is
  Write(*this, ydiv_, value, kRepaints);
}

void TDiagram::Paint() {
  scale_.PlotLeft = MarginLeft;
  scale_.PlotTop = MarginTop;
  scale_.PlotWidth = Width() - MarginLeft - (rightAxis_ ? MarginLeft : MarginRight);
  scale_.PlotHeight = Height() - MarginTop - MarginBottom;

  // The brush stays solid in the background colour, so every text gets an opaque cell in it.
  TCanvas& c = *Canvas();
  c.Brush.Style = bsSolid;
  c.Brush.Color = color_;
  c.FillRect(TRect{0, 0, Width(), Height()});

  // The pen mode is the owner's business (the XY cursor draws in XOR) and is left as it is.
  c.Pen.Width = GridWidth;
  c.Pen.Color = colorGrid_;
  c.Font.Color = colorText_;

  // The X caption stands centred under the plot area (DrawXAxis).
  const auto captionRight = [&] {
    return scale_.PlotLeft + scale_.PlotWidth / 2 + (c.TextWidth(captionX_) + 1) / 2;
  };
  // Legend rows under the caption's take their height from the plot area, up to a quarter of it.
  int legendRows = 1;
  if (!legend_.empty()) {
    const int th = c.TextHeight(QStringLiteral("W"));
    const int spare = scale_.PlotHeight > 0 ? scale_.PlotHeight / 4 / th : 0;
    legendRows = std::max(1, LegendRows(c, scale_, legend_, captionRight(), 1 + spare));
    scale_.PlotHeight -= (legendRows - 1) * th;
  }

  const double ymin = ShownYmin(), ymax = ShownYmax(), ydiv = ShownYdiv();
  if (xZoomed_)
    DrawGrid(shownXmin_, shownXmax_, 0, ymin, ymax, ydiv);
  else
    DrawGrid(xmin_, xmax_, xdiv_, ymin, ymax, ydiv);
  lineMapping_ = TLineMapping(scale_);
  DrawLegend(c, scale_, legend_, captionRight(), legendRows);

  if (sample_) {
    DrawLine(10, 10, 25, 25);
    DrawPoint(25, 25);
  }
  if (OnPainted) OnPainted(this);
  emit Painted();
}

void TDiagram::ShowXRange(double min, double max) {
  // Written so that NaN limits show the whole axis.
  const bool zoomed = min >= xmin_ && max <= xmax_ && min < max && (min > xmin_ || max < xmax_);
  if (zoomed == xZoomed_ && (!zoomed || (min == shownXmin_ && max == shownXmax_))) return;
  xZoomed_ = zoomed;
  shownXmin_ = min;
  shownXmax_ = max;
  Repaint();
}

void TDiagram::ShowYRange(double min, double max, double step) {
  // Written so that NaN limits show the axis as it is.
  const bool zoomed = min < max && std::isfinite(min) && std::isfinite(max) &&
                      (min != ymin_ || max != ymax_ || step != ydiv_);
  if (zoomed == yZoomed_ && (!zoomed || (min == shownYmin_ && max == shownYmax_ && step == shownYdiv_)))
    return;
  yZoomed_ = zoomed;
  shownYmin_ = min;
  shownYmax_ = max;
  shownYdiv_ = step;
  Repaint();
}

void TDiagram::DrawGrid(double xmin, double xmax, double xdiv, double ymin, double ymax, double ydiv) {
  const double xstep = EffectiveStep(xmin, xmax, xdiv);
  const double ystep = EffectiveStep(ymin, ymax, ydiv);
  // Written so that NaN limits count as invalid too.
  if (!(xmax > xmin) || !(ymax > ymin)) return;

  scale_.ScaleXmin = xmin;
  scale_.ScaleXmax = xmax;
  scale_.ScaleXstep = xstep;
  scale_.ScaleYmin = ymin;
  scale_.ScaleYmax = ymax;
  scale_.ScaleYstep = ystep;

  // Labels wider than the room between the Y caption and the plot area widen the left margin,
  // so that the caption keeps its place and the labels move clear of it.
  yCaptionShift_ = 0;
  try {
    yCaptionShift_ = YCaptionOverlap();
  } catch (const std::exception&) {
  }
  scale_.PlotLeft += yCaptionShift_;
  scale_.PlotWidth -= yCaptionShift_;

  // An extreme value that cannot be mapped or labelled ends the axes where they got to; the
  // rest of the paint goes on.
  try {
    DrawXAxis();
    DrawYAxis();
    if (rightAxis_) DrawRightAxis();
  } catch (const std::exception&) {
  }
}

void TDiagram::DrawXAxis() {
  TCanvas& c = *Canvas();
  const TDiagramScale& s = scale_;
  const int th = c.TextHeight(QStringLiteral("W"));
  const int bottom = s.PlotTop + s.PlotHeight;

  c.SetTextAlign(TA_CENTER | TA_TOP);
  const std::vector<DiagramTick> ticks =
      XTicks ? XTicks({s.ScaleXmin, s.ScaleXmax, s.PlotWidth, s.PlotLeft, Width() - s.PlotLeft - s.PlotWidth,
                       [&c](const QString& text) { return c.TextWidth(text); }})
             : RuleTicks();
  for (const DiagramTick& tick : ticks) {
    const int px = MapX(tick.Value);
    c.MoveTo(px, bottom);
    c.LineTo(px, s.PlotTop);
    c.TextOut(px, bottom + 4, tick.Text);
  }

  c.MoveTo(s.PlotLeft, bottom);
  c.LineTo(s.PlotLeft + s.PlotWidth, bottom);
  c.TextOut(s.PlotLeft + s.PlotWidth / 2, bottom + 2 * th, captionX_);
}

std::vector<DiagramTick> TDiagram::RuleTicks() const {
  const TDiagramScale& s = scale_;
  int decimals = LabelDecimals(s.ScaleXmin, s.ScaleXstep);
  if (xZoomed_ || labelsFollowStep_) decimals = ShownLabelDecimals(decimals, s.ScaleXstep);
  std::vector<double> values = GridValues(s.ScaleXmin, s.ScaleXmax, s.ScaleXstep);
  // The rules' tolerance is a hundredth of the maximum, which on a zoomed axis far from 0 would
  // be many steps beyond the plot area; there it is a hundredth of the shown range.
  if (xZoomed_)
    std::erase_if(values, [&](double v) { return v > s.ScaleXmax + 0.01 * (s.ScaleXmax - s.ScaleXmin); });
  const std::vector<QString> labels =
      AxisLabels(values, decimals, kXLabelWidth, s.ScaleXstep, labelsFollowStep_);
  std::vector<DiagramTick> ticks;
  ticks.reserve(values.size());
  for (std::size_t k = 0; k < values.size(); ++k) ticks.push_back({values[k], labels[k]});
  return ticks;
}

void TDiagram::DrawYAxis() {
  TCanvas& c = *Canvas();
  const TDiagramScale& s = scale_;
  const int tw = c.TextWidth(QStringLiteral("W"));
  const int th = c.TextHeight(QStringLiteral("W"));

  c.SetTextAlign(TA_BASELINE | TA_RIGHT);
  const std::vector<double> values = YGridValues();
  const std::vector<QString> labels = YLabels(values);
  for (std::size_t k = 0; k < values.size(); ++k) {
    const int py = MapY(values[k]);
    c.MoveTo(s.PlotLeft, py);
    c.LineTo(s.PlotLeft + s.PlotWidth, py);
    c.TextOut(s.PlotLeft - tw, py, labels[k]);
  }

  c.MoveTo(s.PlotLeft, s.PlotTop);
  c.LineTo(s.PlotLeft, s.PlotTop + s.PlotHeight);
  c.SetTextAlign(TA_BOTTOM | TA_CENTER);
  TextOutVertical(s.PlotLeft - 2 * th - yCaptionShift_, s.PlotTop + s.PlotHeight / 2, captionY_);
}

std::vector<QString> TDiagram::YLabels(const std::vector<double>& values) const {
  int decimals = LabelDecimals(scale_.ScaleYmin, scale_.ScaleYstep);
  if (labelsFollowStep_ || yZoomed_) decimals = ShownLabelDecimals(decimals, scale_.ScaleYstep);
  return AxisLabels(values, decimals, kYLabelWidth, scale_.ScaleYstep, labelsFollowStep_);
}

std::vector<double> TDiagram::YGridValues() const {
  const TDiagramScale& s = scale_;
  std::vector<double> values = GridValues(s.ScaleYmin, s.ScaleYmax, s.ScaleYstep);
  // As on a zoomed X axis: a hundredth of the shown range, not of its maximum.
  if (yZoomed_)
    std::erase_if(values, [&](double v) { return v > s.ScaleYmax + 0.01 * (s.ScaleYmax - s.ScaleYmin); });
  return values;
}

int TDiagram::YCaptionOverlap() {
  if (captionY_.isEmpty()) return 0;
  TCanvas& c = *Canvas();
  const TDiagramScale& s = scale_;
  const int tw = c.TextWidth(QStringLiteral("W"));
  const int th = c.TextHeight(QStringLiteral("W"));
  // The turned caption's cell: the font's height left of its reference point, its length centred
  // on the plot area's middle row.
  const int captionRight = s.PlotLeft - 2 * th;
  const int length = c.TextWidth(captionY_);
  const int middle = s.PlotTop + s.PlotHeight / 2;
  const int captionTop = middle - (length - length / 2);
  const int captionBottom = middle + length / 2 + 1;

  // A label's leading blanks may lie under the caption; its digits may not. A plot area with no
  // room has nothing to make room for.
  if (s.PlotWidth <= 0 || s.PlotHeight <= 0) return 0;
  const unsigned kept = c.TextAlign();
  c.SetTextAlign(TA_BASELINE | TA_RIGHT);
  const std::vector<double> values = YGridValues();
  const std::vector<QString> labels = YLabels(values);
  int overlap = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const QRect cell = c.TextCell(s.PlotLeft - tw, MapY(values[k]), labels[k].trimmed());
    if (cell.bottom() < captionTop || cell.top() >= captionBottom) continue;
    overlap = std::max(overlap, captionRight - cell.left());
  }
  c.SetTextAlign(kept);
  // The caption's cell has always covered the first column of the labels 0.0 to 4.0 beside it,
  // a column their ink barely reaches: that layout stays. Labels that reach further under it get
  // all the room they need.
  constexpr int kKeptOverlap = 1;
  return overlap > kKeptOverlap ? overlap : 0;
}

void TDiagram::DrawRightAxis() {
  TCanvas& c = *Canvas();
  const TDiagramScale& s = scale_;
  const SecondAxis& axis = *rightAxis_;
  if (!(axis.Max > axis.Min)) return;
  const int tw = c.TextWidth(QStringLiteral("W"));
  const int th = c.TextHeight(QStringLiteral("W"));
  const int right = s.PlotLeft + s.PlotWidth;
  // The axis's values at the left axis's grid lines.
  const double perValue = (axis.Max - axis.Min) / (s.ScaleYmax - s.ScaleYmin);
  // The quotient of the two ranges carries their ends' rounding: a zoomed and moved axis's step
  // of 10 came out as 9.999999999999995, whose labels took the decimals of a fraction ("260.000").
  double step = s.ScaleYstep * perValue;
  if (const double whole = std::nearbyint(step); std::fabs(step - whole) <= 1e-9 * std::fabs(step))
    step = whole;
  int decimals = LabelDecimals(axis.Min, step);
  if (labelsFollowStep_ || yZoomed_) decimals = ShownLabelDecimals(decimals, step);
  c.SetTextAlign(TA_BASELINE | TA_LEFT);
  const std::vector<double> grid = YGridValues();
  std::vector<double> values;
  values.reserve(grid.size());
  for (const double v : grid) values.push_back(axis.Min + (v - s.ScaleYmin) * perValue);
  const std::vector<QString> labels = AxisLabels(values, decimals, 0, step, labelsFollowStep_);
  int widest = 0;
  for (std::size_t k = 0; k < grid.size(); ++k) {
    c.TextOut(right + tw / 2, MapY(grid[k]), labels[k]);
    widest = std::max(widest, c.TextWidth(labels[k]));
  }
  c.MoveTo(right, s.PlotTop);
  c.LineTo(right, s.PlotTop + s.PlotHeight);
  // Beyond the widest label, so that it covers none.
  c.SetTextAlign(TA_TOP | TA_CENTER);
  TextOutVertical(std::min(right + tw / 2 + widest + th / 2, Width() - th), s.PlotTop + s.PlotHeight / 2,
                  axis.Caption);
}

void TDiagram::TextOutVertical(int x, int y, const QString& text) {
  if (text.isEmpty()) return;
  // The canvas font's face and height in normal weight, turned to rise at 90 degrees, for this
  // one text; colour and opaque cell are the canvas's current ones.
  TCanvas& c = *Canvas();
  const TFont kept = c.Font;
  c.Font.Orientation = 900;
  c.Font.Bold = false;
  c.Font.Italic = false;
  c.TextOut(x, y, text);
  c.Font = kept;
}

void TDiagram::DrawLine(double x1, double y1, double x2, double y2) {
  TCanvas& c = *Canvas();
  c.Pen.Color = colorLine_;
  if (xZoomed_ && !ClipToXRange(x1, y1, x2, y2, shownXmin_, shownXmax_)) return;
  // A zoomed Y axis cuts the line to its range the same way, with the axes' roles swapped.
  if (yZoomed_ && !ClipToXRange(y1, x1, y2, x2, shownYmin_, shownYmax_)) return;
  TPixelLine line;
  try {
    line = lineMapping_.Map(x1, y1, x2, y2);
  } catch (const DiagramMappingError&) {
    return;
  }
  c.MoveTo(line.X1, line.Y1);
  c.LineTo(line.X2, line.Y2);
}

void TDiagram::DrawPoint(double x, double y) {
  // A zoomed axis shows no point beyond its range, in the margins.
  if ((xZoomed_ && !(x >= shownXmin_ && x <= shownXmax_)) ||
      (yZoomed_ && !(y >= shownYmin_ && y <= shownYmax_)))
    return;
  Canvas()->Pen.Color = colorPoint_;
  int px, py;
  try {
    px = MapX(x), py = MapY(y);
  } catch (const DiagramMappingError&) {
    return;
  }
  DrawMarker(px, py);
}

void TDiagram::DrawMarker(int x, int y) {
  // Each corner starts exactly one segment and no segment sets its end, so every outline pixel
  // is set once and a second marker in XOR restores the picture.
  const int s = MarkerSize;
  DrawSegment(x, y - s, x + s, y);
  DrawSegment(x + s, y, x, y + s);
  DrawSegment(x, y + s, x - s, y);
  DrawSegment(x - s, y, x, y - s);
}

void TDiagram::DrawSegment(int x1, int y1, int x2, int y2) {
  TCanvas& c = *Canvas();
  const QPoint kept = c.PenPos();
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
  c.MoveTo(kept.x(), kept.y());
}

void TDiagram::setHint(const QString& hint) {
  hint_ = hint;
  setToolTip(showHint_ ? hint_ : QString());
}

void TDiagram::setShowHint(bool show) {
  showHint_ = show;
  setToolTip(showHint_ ? hint_ : QString());
}

void TDiagram::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}

void TDiagram::contextMenuEvent(QContextMenuEvent* event) {
  if (!popupMenu_) return QWidget::contextMenuEvent(event);
  popupMenu_->popup(event->globalPos());
  event->accept();
}

void TDiagram::setOverlay(const DiagramOverlay* overlay) {
  overlay_ = overlay;
  update();
}

QImage TDiagram::ShownImage() {
  QImage shown = Image().copy();
  if (overlay_ && !shown.isNull()) {
    QPainter painter(&shown);
    overlay_->PaintOver(painter, rect());
  }
  return shown;
}

void TDiagram::paintEvent(QPaintEvent* event) {
  TGraphicControl::paintEvent(event);
  if (!overlay_) return;
  QPainter painter(this);
  // Part by part, for the raster engine's rectangle clip (see the control's paintEvent).
  for (const QRect& part : event->region()) {
    painter.setClipRect(part);
    overlay_->PaintOver(painter, part);
  }
}
