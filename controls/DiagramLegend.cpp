#include "DiagramLegend.h"

#include <algorithm>

#include "TCanvas.h"

namespace {

// The text cut at its end, with "…", to at most `width` pixels.
QString Shortened(TCanvas& canvas, const QString& text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  const QString ellipsis(QChar(0x2026));
  QString cut = text;
  while (!cut.isEmpty() && canvas.TextWidth(cut + ellipsis) > width) cut.chop(1);
  return cut + ellipsis;
}

}  // namespace

void DrawLegend(TCanvas& canvas, const TDiagramScale& scale, const std::vector<LegendEntry>& entries,
                int captionRight) {
  if (entries.empty()) return;
  const int gap = canvas.TextWidth(QStringLiteral("W"));
  // Between the X caption and the plot area's right edge; long names share that room evenly.
  const int room = scale.PlotLeft + scale.PlotWidth - (captionRight + gap);
  const int count = static_cast<int>(entries.size());
  const int share = std::max(gap, (room - gap * (count - 1)) / count);
  int width = -gap;
  for (const LegendEntry& entry : entries) width += canvas.TextWidth(entry.Text) + gap;
  std::vector<QString> texts;
  for (const LegendEntry& entry : entries)
    texts.push_back(width > room ? Shortened(canvas, entry.Text, share) : entry.Text);
  width = -gap;
  for (const QString& text : texts) width += canvas.TextWidth(text) + gap;
  // On the X caption's row, ending at the plot area's right edge: below every value a reading can
  // have, and clear of the cursor's readout in the top margin.
  const int top = scale.PlotTop + scale.PlotHeight + 2 * canvas.TextHeight(QStringLiteral("W"));
  int x = scale.PlotLeft + scale.PlotWidth - width;
  const TColor kept = canvas.Font.Color;
  const unsigned keptAlign = canvas.TextAlign();
  canvas.SetTextAlign(TA_LEFT | TA_TOP);
  for (int k = 0; k < count; ++k) {
    canvas.Font.Color = entries[k].Color;
    canvas.TextOut(x, top, texts[k]);
    x += canvas.TextWidth(texts[k]) + gap;
  }
  canvas.Font.Color = kept;
  canvas.SetTextAlign(keptAlign);
}
