#include "DiagramLegend.h"

#include <algorithm>

#include "TCanvas.h"

namespace {

// The text cut at its end, with "…", to at most `width` pixels.
QString Shortened(const TCanvas& canvas, const QString& text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  const QString ellipsis(QChar(0x2026));
  QString cut = text;
  while (!cut.isEmpty() && canvas.TextWidth(cut + ellipsis) > width) cut.chop(1);
  return cut + ellipsis;
}

// The names in order, each row taking as many as fit; a name wider than a whole row gets one to
// itself. Places are relative to the row's left end until the row is complete.
LegendLayout Flow(const std::vector<int>& widths, int gap, int firstRoom, int rowRoom) {
  LegendLayout layout;
  int row = 0, used = 0, rowStart = 0;
  const auto endRow = [&](std::size_t end) {
    // Each row ends at the right end: its places move left by what it used.
    for (std::size_t k = rowStart; k < end; ++k) layout.Places[k].Left -= used;
  };
  for (std::size_t k = 0; k < widths.size(); ++k) {
    const int room = row == 0 ? firstRoom : rowRoom;
    const int needed = (used > 0 ? used + gap : 0) + widths[k];
    if (needed > room && (used > 0 || row == 0)) {
      endRow(k);
      ++row;
      used = 0;
      rowStart = static_cast<int>(k);
    }
    const int left = used > 0 ? used + gap : 0;
    layout.Places.push_back({row, left});
    used = left + widths[k];
  }
  endRow(widths.size());
  layout.Rows = widths.empty() ? 0 : row + 1;
  return layout;
}

std::vector<int> CutTo(const std::vector<int>& widths, int limit) {
  std::vector<int> cut;
  for (int w : widths) cut.push_back(std::min(w, limit));
  return cut;
}

// The legend's rooms in a diagram: right of the caption and a gap, and the plot area's width.
struct LegendRooms {
  int gap, first, row;
};

LegendRooms Rooms(const TCanvas& canvas, const TDiagramScale& scale, int captionRight) {
  const int gap = canvas.TextWidth(QStringLiteral("W"));
  return {gap, scale.PlotLeft + scale.PlotWidth - (captionRight + gap), scale.PlotWidth};
}

std::vector<int> Widths(const TCanvas& canvas, const std::vector<LegendEntry>& entries) {
  std::vector<int> widths;
  for (const LegendEntry& entry : entries) widths.push_back(canvas.TextWidth(entry.Text));
  return widths;
}

}  // namespace

LegendLayout LayOutLegend(const std::vector<int>& widths, int gap, int firstRoom, int rowRoom, int maxRows,
                          int narrowest) {
  if (widths.empty()) return {};
  maxRows = std::max(maxRows, 1);
  // No name is wider than the widest row, unless that is narrower than the narrowest cut.
  const int widest =
      std::min(*std::max_element(widths.begin(), widths.end()), std::max({firstRoom, rowRoom, narrowest}));
  LegendLayout whole = Flow(CutTo(widths, widest), gap, firstRoom, rowRoom);
  whole.Cut = widest;
  if (whole.Rows <= maxRows) return whole;
  // The widest cut that fits: narrower names never need more rows, so the search halves its span.
  int low = std::min(narrowest, widest), high = widest;
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    if (Flow(CutTo(widths, middle), gap, firstRoom, rowRoom).Rows <= maxRows)
      low = middle;
    else
      high = middle - 1;
  }
  LegendLayout cut = Flow(CutTo(widths, low), gap, firstRoom, rowRoom);
  cut.Cut = low;
  return cut;
}

int LegendRows(const TCanvas& canvas, const TDiagramScale& scale, const std::vector<LegendEntry>& entries,
               int captionRight, int maxRows) {
  if (entries.empty()) return 0;
  const LegendRooms rooms = Rooms(canvas, scale, captionRight);
  return LayOutLegend(Widths(canvas, entries), rooms.gap, rooms.first, rooms.row, maxRows, rooms.gap).Rows;
}

void DrawLegend(TCanvas& canvas, const TDiagramScale& scale, const std::vector<LegendEntry>& entries,
                int captionRight, int maxRows) {
  if (entries.empty()) return;
  const LegendRooms rooms = Rooms(canvas, scale, captionRight);
  const int cut =
      LayOutLegend(Widths(canvas, entries), rooms.gap, rooms.first, rooms.row, maxRows, rooms.gap).Cut;
  // Placed again with the widths the cut names have, which may fall short of the cut.
  std::vector<QString> texts;
  for (const LegendEntry& entry : entries) texts.push_back(Shortened(canvas, entry.Text, cut));
  std::vector<int> widths;
  for (const QString& text : texts) widths.push_back(canvas.TextWidth(text));
  const LegendLayout layout = LayOutLegend(widths, rooms.gap, rooms.first, rooms.row, maxRows, rooms.gap);
  // From the X caption's row down, each row ending at the plot area's right edge: below every
  // value a reading can have, and clear of the cursor's readout in the top margin.
  const int th = canvas.TextHeight(QStringLiteral("W"));
  const int top = scale.PlotTop + scale.PlotHeight + 2 * th;
  const int right = scale.PlotLeft + scale.PlotWidth;
  const TColor kept = canvas.Font.Color;
  const unsigned keptAlign = canvas.TextAlign();
  canvas.SetTextAlign(TA_LEFT | TA_TOP);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const LegendLayout::Place& place = layout.Places[k];
    canvas.Font.Color = entries[k].Color;
    canvas.TextOut(right + place.Left, top + place.Row * th, texts[k]);
  }
  canvas.Font.Color = kept;
  canvas.SetTextAlign(keptAlign);
}
