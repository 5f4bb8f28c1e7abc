#pragma once
// TDiagram: an empty linear X/Y chart (background, grid, axis lines, labels and captions) that
// the owner fills with its data in OnPainted, through DrawLine and DrawPoint in data units.
//
// The chart draws straight into the control's retained image and keeps no data: every Paint
// wipes what was drawn, and raises OnPainted last so that the owner can draw it again. Each
// diagram maps data to pixels through its own scale, which its last Paint wrote: a drawing made
// from a timer lands on this diagram's axes even when another diagram has painted since.
//
// Property writes are taken only when the value differs (captions always); the colours of the
// grid, text and background, Sample and the axis limits and steps then repaint before the write
// returns. ColorLine, ColorPoint and the captions are stored only.

#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "DiagramLegend.h"
#include "DiagramScale.h"
#include "TColor.h"
#include "TGraphicControl.h"

class DiagramOverlay;
class QMenu;

// A grid line of the X axis and its label.
struct DiagramTick {
  double Value;
  QString Text;
};

// What an owner that places the X axis's labels is told at each paint: the shown range, the plot
// area's width, the pixels beside it that a label centred near an edge may take, and the width of
// a text in the labels' font (so that it can keep them from overlapping).
struct DiagramTickRoom {
  double Min;
  double Max;
  int PlotWidth;
  int LeftRoom;
  int RightRoom;
  std::function<int(const QString&)> TextWidth;
};

class TDiagram : public TGraphicControl {
  Q_OBJECT

 public:
  explicit TDiagram(QWidget* owner = nullptr);

  TColor Color() const { return color_; }
  TColor ColorGrid() const { return colorGrid_; }
  TColor ColorText() const { return colorText_; }
  TColor ColorPoint() const { return colorPoint_; }
  TColor ColorLine() const { return colorLine_; }
  bool Sample() const { return sample_; }
  QString CaptionX() const { return captionX_; }
  QString CaptionY() const { return captionY_; }
  QString Caption() const { return caption_; }
  double Xmin() const { return xmin_; }
  double Xmax() const { return xmax_; }
  double Xdiv() const { return xdiv_; }
  double Ymin() const { return ymin_; }
  double Ymax() const { return ymax_; }
  double Ydiv() const { return ydiv_; }

  void setColor(TColor color);  // background; also behind every text
  void setColorGrid(TColor color);
  void setColorText(TColor color);
  void setColorPoint(TColor color);          // no repaint: the next DrawPoint uses it
  void setColorLine(TColor color);           // no repaint: the next DrawLine uses it
  void setSample(bool sample);               // a line and a point drawn at every Paint
  void setCaptionX(const QString& caption);  // no repaint: shown from the next Paint
  void setCaptionY(const QString& caption);  // no repaint: shown from the next Paint
  void setCaption(const QString& caption);   // kept, never drawn
  // Limits and grid steps. No range checks: a maximum not above its minimum leaves the chart
  // blank; a step of 0 or less means a tenth of the range.
  void setXmin(double value);
  void setXmax(double value);
  void setXdiv(double value);
  void setYmin(double value);
  void setYmax(double value);
  void setYdiv(double value);

  // A part of the X axis shown in place of Xmin..Xmax, for a closer look at the curves: the grid
  // and labels follow their rules for that range with a tenth of it as the step (the labels with
  // at least the decimals the step needs, ShownRange.h), lines drawn are cut to it and points
  // beyond it left out. Repaints at once when the shown range changes. A range that is not a part
  // of Xmin..Xmax, or all of it, shows the whole axis again; so does every change of Xmin, Xmax or
  // Xdiv.
  void ShowXRange(double min, double max);
  void ShowWholeXRange() { ShowXRange(xmin_, xmax_); }
  bool XZoomed() const { return xZoomed_; }
  double ShownXmin() const { return xZoomed_ ? shownXmin_ : xmin_; }
  double ShownXmax() const { return xZoomed_ ? shownXmax_ : xmax_; }

  // A Y range shown in place of Ymin..Ymax with its own grid step (0 or less: a tenth of it), for
  // reading a curve that uses a small part of the axis: the labels get the decimals the step needs,
  // and lines and points drawn are cut to it. Unlike the X axis's, any valid range may be shown,
  // beyond Ymin..Ymax too. Repaints at once when the shown range changes. Ymin, Ymax and Ydiv
  // themselves, or a range that is not valid, show the axis as it is described again; so does every
  // change of Ymin, Ymax or Ydiv.
  void ShowYRange(double min, double max, double step);
  void ShowWholeYRange() { ShowYRange(ymin_, ymax_, ydiv_); }
  bool YZoomed() const { return yZoomed_; }
  double ShownYmin() const { return yZoomed_ ? shownYmin_ : ymin_; }
  double ShownYmax() const { return yZoomed_ ? shownYmax_ : ymax_; }
  // The grid step shown: the shown range's own, else Ydiv as written (0 for a tenth).
  double ShownYdiv() const { return yZoomed_ ? shownYdiv_ : ydiv_; }

  // Labels with at least the decimals their step needs (ShownRange.h) on the whole axes too, as a
  // zoomed X axis has them, for an owner whose steps are not the rules' tenths (0.05 s is "0.05",
  // not "0.1"). Off by default: the labels as the rules write them. Stored only.
  void setLabelsFollowStep(bool follow) { labelsFollowStep_ = follow; }
  bool LabelsFollowStep() const { return labelsFollowStep_; }

  // A second Y axis at the plot area's right edge, for curves of another unit: Min at the bottom
  // edge, Max at the top, labelled at the Y grid lines and captioned beyond its labels. While it is
  // shown the right margin is as wide as the left one. None by default. Stored only.
  struct SecondAxis {
    double Min = 0;
    double Max = 1;
    QString Caption;
    bool operator==(const SecondAxis&) const = default;
  };
  void setRightAxis(std::optional<SecondAxis> axis) { rightAxis_ = std::move(axis); }
  const std::optional<SecondAxis>& RightAxis() const { return rightAxis_; }

  // Names of the curves in their colours, in the bottom margin (DiagramLegend.h); rows they need
  // beyond the X caption's take their height from the plot area. None by default. Stored only:
  // shown from the next Paint.
  void setLegend(std::vector<LegendEntry> legend) { legend_ = std::move(legend); }
  const std::vector<LegendEntry>& Legend() const { return legend_; }

  // Drawn over the picture on the screen and in ShownImage; not owned, null for none.
  void setOverlay(const DiagramOverlay* overlay);
  // What the screen shows: the retained image with the overlay over it.
  QImage ShownImage();

  // Raised with the diagram as sender at the end of every Paint.
  std::function<void(QObject* sender)> OnPainted;

  // The X axis's grid lines and labels in place of the rules' own (a time of day, say), asked at
  // every Paint for the shown range; each label stands centred under its line. Null, as it is by
  // default, keeps the rules. Stored only: used from the next Paint.
  std::function<std::vector<DiagramTick>(const DiagramTickRoom& room)> XTicks;

  // Drawing in data units, at once and on top of the chart, through this diagram's scale. A value
  // that has no pixel (no valid scale yet, an extreme value) draws nothing.
  void DrawLine(double x1, double y1, double x2, double y2);  // in ColorLine, end pixel not set
  void DrawPoint(double x, double y);  // a 9 x 9 diamond outline in ColorPoint, each pixel once
  // The canvas Paint draws with; the owner may switch its pen to XOR and must switch it back.
  TCanvas* GetCanvas() { return Canvas(); }

 signals:
  // After every Paint, OnPainted included: what an overlay shows may stand elsewhere now.
  void Painted();

 public:
  // The scale of the last paint: the plot area always, the ranges and steps of the last paint
  // whose ranges were valid; all zero before the first paint.
  const TDiagramScale& Scale() const { return scale_; }
  // Its mapping of a data value to a pixel column or row; throws DiagramMappingError when the
  // value has no pixel.
  int MapX(double x) const { return ::MapX(scale_, x); }
  int MapY(double y) const { return ::MapY(scale_, y); }

  // The base control's hint, shown as a tool tip while ShowHint is on.
  QString Hint() const { return hint_; }
  bool ShowHint() const { return showHint_; }
  void setHint(const QString& hint);
  void setShowHint(bool show);
  // A menu that pops up on a right click (or the context-menu key); not owned.
  QMenu* PopupMenu() const { return popupMenu_; }
  void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

  // Raised on a double click of the left button.
  std::function<void(QObject* sender)> OnDblClick;

 protected:
  void Paint() override;

  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Grid, axis lines, labels and captions for the given limits and steps; nothing when a
  // maximum is not above its minimum.
  void DrawGrid(double xmin, double xmax, double xdiv, double ymin, double ymax, double ydiv);
  void DrawXAxis();
  // The X axis's grid lines and their labels by the rules, where the owner gives none (XTicks).
  std::vector<DiagramTick> RuleTicks() const;
  void DrawYAxis();
  // How many columns the Y caption's cell, at its place, reaches into the labels it stands
  // beside; 0 when it keeps clear of them.
  int YCaptionOverlap();
  // The labels of the Y axis's grid values at the last paint's scale.
  std::vector<QString> YLabels(const std::vector<double>& values) const;
  // The values of the Y grid lines at the last paint's scale.
  std::vector<double> YGridValues() const;
  void DrawRightAxis();
  // Text rising at 90 degrees, placed by the canvas's alignment in the turned frame.
  void TextOutVertical(int x, int y, const QString& text);
  void DrawMarker(int x, int y);
  // A line between two pixels with the current pen; the canvas's pen position stays where it was.
  void DrawSegment(int x1, int y1, int x2, int y2);

  static constexpr int MarginLeft = 60;
  static constexpr int MarginRight = 30;
  static constexpr int MarginTop = 30;
  static constexpr int MarginBottom = 50;
  static constexpr int GridWidth = 1;
  static constexpr int MarkerSize = 4;

  TDiagramScale scale_;
  TLineMapping lineMapping_;  // of scale_, made when a paint has written it
  int yCaptionShift_ = 0;     // the left margin's widening for the labels, at the last paint
  TColor color_ = clWindow;
  TColor colorGrid_ = clGray;
  TColor colorText_ = clBlack;
  TColor colorPoint_ = clMaroon;
  TColor colorLine_ = clGreen;
  bool sample_ = false;
  QString captionX_ = QStringLiteral("X-Achse");
  QString captionY_ = QStringLiteral("Y-Achse");
  QString caption_ = QStringLiteral("Titel");
  double xmin_ = 0;
  double xmax_ = 100;
  double xdiv_ = 0;
  double ymin_ = 0;
  double ymax_ = 100;
  double ydiv_ = 0;

  bool labelsFollowStep_ = false;
  std::optional<SecondAxis> rightAxis_;
  bool xZoomed_ = false;
  double shownXmin_ = 0;
  double shownXmax_ = 0;
  bool yZoomed_ = false;
  double shownYmin_ = 0;
  double shownYmax_ = 0;
  double shownYdiv_ = 0;
  std::vector<LegendEntry> legend_;
  const DiagramOverlay* overlay_ = nullptr;

  QString hint_;
  bool showHint_ = false;
  QMenu* popupMenu_ = nullptr;
};
