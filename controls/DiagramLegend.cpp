#include "DiagramLegend.h"

#include "TCanvas.h"

void DrawLegend(TCanvas& canvas, const TDiagramScale& scale, const std::vector<LegendEntry>& entries) {
  if (entries.empty()) return;
  const int gap = canvas.TextWidth(QStringLiteral("W"));
  int width = -gap;
  for (const LegendEntry& entry : entries) width += canvas.TextWidth(entry.Text) + gap;
  // On the X caption's row, ending at the plot area's right edge: below every value a reading can
  // have, and clear of the cursor's readout in the top margin.
  const int top = scale.PlotTop + scale.PlotHeight + 2 * canvas.TextHeight(QStringLiteral("W"));
  int x = scale.PlotLeft + scale.PlotWidth - width;
  const TColor kept = canvas.Font.Color;
  const unsigned keptAlign = canvas.TextAlign();
  canvas.SetTextAlign(TA_LEFT | TA_TOP);
  for (const LegendEntry& entry : entries) {
    canvas.Font.Color = entry.Color;
    canvas.TextOut(x, top, entry.Text);
    x += canvas.TextWidth(entry.Text) + gap;
  }
  canvas.Font.Color = kept;
  canvas.SetTextAlign(keptAlign);
}
