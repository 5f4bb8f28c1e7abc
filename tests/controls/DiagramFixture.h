#pragma once
// Diagrams as the main window sets them up, and ways to read what they show.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <vector>

#include "Diagram.h"

constexpr TColor kDarkGreen = 16384;      // the main window's diagram background
constexpr TColor kLightYellow = 8454143;  // the XY diagram's point colour

// Pixel columns of a row, or rows of a column, that show the colour, in ascending order.
std::vector<int> ColumnsIn(TDiagram& diagram, int row, TColor color);
std::vector<int> RowsIn(TDiagram& diagram, int column, TColor color);

// Whether the opaque cell of `text`, drawn at (x, y) with the alignment and turned by
// `orientation`, shows exactly what a bare canvas with the diagram's font and colours draws
// there. Only the part of the cell right of `fromColumn` is compared (a later text may cover
// the rest).
::testing::AssertionResult ShowsText(TDiagram& diagram, int x, int y, unsigned align, const QString& text,
                                     int orientation = 0, int fromColumn = 0);

// Height and width of "W", and the width of a text, in the diagram's font.
int TextHeightW();
int TextWidthW();
int TextWidthOf(const QString& text);

class DiagramTestBase : public ::testing::Test {
 protected:
  // Counts OnPainted and keeps the scale that the handler saw.
  void CountPaints(TDiagram& diagram) {
    diagram.OnPainted = [this, &diagram](QObject* sender) {
      ++painted;
      EXPECT_EQ(sender, &diagram);
      scaleSeenByHandler = diagram.Scale();
    };
  }

  // A mark in the retained image that only a repaint removes.
  static void Scribble(TDiagram& diagram) { diagram.Canvas()->SetPixel(2, 2, clFuchsia); }
  static bool Repainted(TDiagram& diagram) { return diagram.Canvas()->Pixel(2, 2) != clFuchsia; }

  int painted = 0;
  TDiagramScale scaleSeenByHandler;
};

// The XY page's diagram at the designed window size: 630 x 372, both axes 0 to 4.
class XyDiagram : public DiagramTestBase {
 protected:
  XyDiagram() {
    xy.resize(630, 372);
    xy.setColor(kDarkGreen);
    xy.setColorGrid(clGray);
    xy.setColorText(clSilver);
    xy.setColorPoint(kLightYellow);
    xy.setColorLine(clGreen);
    xy.setCaptionX(QStringLiteral("Ch1 in V"));
    xy.setCaptionY(QStringLiteral("Ch2 in V"));
    xy.setXmax(4);
    xy.setYmax(4);
    CountPaints(xy);
  }

  TColor At(int x, int y) { return xy.Canvas()->Pixel(x, y); }

  TDiagram xy;
};
