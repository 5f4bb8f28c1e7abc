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
  // Between the X caption and the plot area's right edge. Where the names need more, the longest
  // are cut to one width, the widest that lets them all fit: short names stay whole.
  const int room = scale.PlotLeft + scale.PlotWidth - (captionRight + gap);
  const int count = static_cast<int>(entries.size());
  std::vector<int> widths;
  for (const LegendEntry& entry : entries) widths.push_back(canvas.TextWidth(entry.Text));
  std::vector<int> ascending = widths;
  std::sort(ascending.begin(), ascending.end());
  int limit = ascending.back(), before = 0;
  const int textRoom = room - gap * (count - 1);
  for (int k = 0; k < count; ++k) {
    // The k narrowest whole, the others cut to an equal width.
    const int equal = (textRoom - before) / (count - k);
    if (equal < ascending[k]) {
      limit = std::max(gap, equal);
      break;
    }
    before += ascending[k];
  }
  std::vector<QString> texts;
  for (int k = 0; k < count; ++k)
    texts.push_back(widths[k] > limit ? Shortened(canvas, entries[k].Text, limit) : entries[k].Text);
  int width = -gap;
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
