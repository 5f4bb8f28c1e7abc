#include "DiagramCursor.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "Diagram.h"

namespace {

constexpr int kPadding = 2;    // between the box's edge and its text
constexpr int kDotRadius = 3;  // of the rings at a line's values and around an XY point
constexpr int kRingRadius = 6;

// What a ring drawn with a one-pixel pen covers, with a pixel to spare.
QRect RingArea(QPoint centre, int radius) {
  return QRect(centre - QPoint(radius + 1, radius + 1), QSize(2 * radius + 3, 2 * radius + 3));
}

}  // namespace

DiagramCursor::DiagramCursor(TDiagram& diagram, const CursorSource& source)
    : diagram_(diagram), source_(source) {
  diagram_.setFocusPolicy(Qt::StrongFocus);
  diagram_.installEventFilter(this);
  diagram_.setOverlay(this);
  // A repaint may change the colours and the scale: the box is drawn whole again.
  connect(&diagram_, &TDiagram::Painted, this, [this] {
    itemsDrawn_.clear();
    Refresh();
  });
}

DiagramCursor::~DiagramCursor() {
  diagram_.setOverlay(nullptr);
}

void DiagramCursor::SetIndex(int index) {
  if (index < 0 || index >= source_.Count()) index = -1;
  if (index == index_) return;
  index_ = index;
  Refresh();
}

void DiagramCursor::MoveBy(int step) {
  const int count = source_.Count();
  if (count == 0) return;
  if (index_ < 0) {
    // The first key press starts at the sample nearest to the middle of the plot area.
    const TDiagramScale& s = diagram_.Scale();
    SetIndex(source_.NearestTo(QPoint(s.PlotLeft + s.PlotWidth / 2, s.PlotTop + s.PlotHeight / 2)));
  } else {
    SetIndex(std::clamp(index_ + step, 0, count - 1));
  }
  if (index_ >= 0) emit Stepped(index_);
}

void DiagramCursor::Refresh() {
  const QRegion markBefore = MarkArea();
  if (index_ >= source_.Count()) index_ = -1;  // a new recording has begun
  readout_ = index_ >= 0 ? source_.ReadoutAt(index_) : CursorReadout{};
  const QRegion boxChanged = LayOutBox();
  const QRegion markNow = MarkArea();
  diagram_.update(markNow == markBefore ? boxChanged : markBefore | markNow | boxChanged);
}

QRegion DiagramCursor::LayOutBox() {
  const QRect before = box_;
  box_ = QRect();
  if (index_ < 0 || readout_.Texts.empty()) {
    itemsDrawn_.clear();
    return before;
  }
  const int ratio = diagram_.PixelRatio();
  const QRgb ground = ToQColor(diagram_.Color()).rgb();
  const bool newFace = texts_.SetUp(diagram_.GetCanvas()->Font.ToQFont(), ratio, ground);
  std::vector<int> widths;
  for (const LegendEntry& text : readout_.Texts) widths.push_back(texts_.Width(text.Text));

  const TDiagramScale& s = diagram_.Scale();
  const int gap = texts_.Width(QStringLiteral("  "));
  const int plotRight = s.PlotLeft + s.PlotWidth;
  // On the side of the plot area away from the mark, no wider than the room up to it; a mark
  // outside a zoomed plot area counts as standing at its edge.
  const int markX = std::clamp(readout_.Mark.x(), s.PlotLeft, std::max(s.PlotLeft, plotRight));
  const bool onRight = markX < s.PlotLeft + s.PlotWidth / 2;
  const int room = onRight ? plotRight - markX - 2 * gap : markX - s.PlotLeft - 2 * gap;
  const int maxWidth = std::max(room - 2 * kPadding, *std::max_element(widths.begin(), widths.end()));

  // The items flow into rows.
  std::vector<QPoint> at;
  int x = 0, row = 0, width = 0;
  for (int w : widths) {
    if (x > 0 && x + w > maxWidth) x = 0, ++row;
    at.emplace_back(kPadding + x, kPadding + row * texts_.LineHeight());
    x += w;
    width = std::max(width, x);
    x += gap;
  }
  const QSize size(width + 2 * kPadding, (row + 1) * texts_.LineHeight() + 2 * kPadding);
  const int left = onRight ? plotRight - size.width() : s.PlotLeft;
  // In the top margin, as far as it reaches.
  const int top = std::max(0, (s.PlotTop - size.height()) / 2);
  box_ = QRect(QPoint(left, top), size);

  const auto sameInks = [this] {
    return std::equal(itemsDrawn_.begin(), itemsDrawn_.end(), readout_.Texts.begin(), readout_.Texts.end(),
                      [](const LegendEntry& a, const LegendEntry& b) { return a.Color == b.Color; });
  };
  if (!newFace && box_ == before && at == itemsAt_ && sameInks()) {
    // One rectangle around the changed characters: each rectangle of an update costs the paint
    // engine a clip of its own, more than copying the box's unchanged pixels between them.
    QRect changed;
    for (std::size_t i = 0; i < at.size(); ++i)
      changed |= texts_.Redraw(boxImage_, at[i].x(), at[i].y(), itemsDrawn_[i].Text, readout_.Texts[i].Text,
                               ToQColor(readout_.Texts[i].Color).rgb());
    itemsDrawn_ = readout_.Texts;
    ShowCurvesThrough(changed);
    return changed.translated(box_.topLeft());
  }

  // A frame in the grid's colour around the ground, then the texts.
  if (boxImage_.size() != size * ratio) boxImage_ = QImage(size * ratio, QImage::Format_RGB32);
  boxImage_.setDevicePixelRatio(ratio);
  boxImage_.fill(ToQColor(diagram_.ColorGrid()).rgb());
  uchar* bits = boxImage_.bits();
  for (int y = ratio; y < boxImage_.height() - ratio; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(bits + y * boxImage_.bytesPerLine());
    std::fill(line + ratio, line + boxImage_.width() - ratio, ground);
  }
  for (std::size_t i = 0; i < at.size(); ++i)
    texts_.Draw(boxImage_, at[i].x(), at[i].y(), readout_.Texts[i].Text,
                ToQColor(readout_.Texts[i].Color).rgb());
  itemsAt_ = std::move(at);
  itemsDrawn_ = readout_.Texts;
  FindCurvesUnderBox();
  ShowCurvesThrough(QRect(QPoint(), size));
  return QRegion(before) | box_;
}

void DiagramCursor::FindCurvesUnderBox() {
  // The box stands in the top margin, and where the readout flows into more rows than the margin
  // holds, over the plot area; a value beyond the axis is drawn in the margin too. Whatever the
  // picture holds there besides its ground and grid is a curve. There are few such pixels under a
  // box: they are listed once for the place, so that a step need not look at the rest.
  curvesUnderBox_.clear();
  const QImage& picture = diagram_.Image();
  if (picture.isNull() || boxImage_.isNull()) return;
  const QRgb ground = ToQColor(diagram_.Color()).rgb(), grid = ToQColor(diagram_.ColorGrid()).rgb();
  const QPoint offset = box_.topLeft() * diagram_.PixelRatio();
  const QRect under = boxImage_.rect().translated(offset) & picture.rect();
  for (int y = under.top(); y <= under.bottom(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = under.left(); x <= under.right(); ++x)
      if (line[x] != ground && line[x] != grid) curvesUnderBox_.push_back({QPoint(x, y) - offset, line[x]});
  }
}

void DiagramCursor::ShowCurvesThrough(const QRect& part) {
  const int ratio = diagram_.PixelRatio();
  const QRect inBox(part.topLeft() * ratio, part.size() * ratio);
  for (const auto& [at, pixel] : curvesUnderBox_)
    if (inBox.contains(at)) boxImage_.setPixel(at, pixel);
}

QRect DiagramCursor::LineArea() const {
  const TDiagramScale& s = diagram_.Scale();
  return QRect(readout_.Mark.x() - kDotRadius - 1, s.PlotTop - kDotRadius - 1, 2 * kDotRadius + 3,
               s.PlotHeight + 2 * kDotRadius + 3);
}

QRegion DiagramCursor::MarkArea() const {
  if (index_ < 0) return {};
  if (!readout_.Line) return RingArea(readout_.Mark, kRingRadius);
  const QRect line = LineArea();
  QRegion area = line;
  for (const CursorReadout::Dot& dot : readout_.Dots)
    if (const QRect ring = RingArea(dot.At, kDotRadius); !line.contains(ring)) area |= ring;
  return area;
}

void DiagramCursor::PaintOver(QPainter& painter, const QRect& area) const {
  if (index_ < 0) return;
  const TDiagramScale& s = diagram_.Scale();
  const QColor ink = ToQColor(diagram_.ColorText());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  // Only what reaches into the area is drawn: a step updates the mark's old and new place and the
  // box, each on its own, and the paint engine rasterises a shape even where the clip drops it.
  const QPoint mark = readout_.Mark;
  if (readout_.Line) {
    if (mark.x() >= s.PlotLeft && mark.x() <= s.PlotLeft + s.PlotWidth) {
      if (LineArea().intersects(area)) {
        painter.setPen(QPen(ink, 1));
        painter.drawLine(mark.x(), s.PlotTop, mark.x(), s.PlotTop + s.PlotHeight);
      }
      // A value beyond the axis has its ring outside the line's column; beyond a zoomed one, whose
      // curves are cut to the plot area, it has none (it stood on the time axis's labels).
      const bool cut = diagram_.YZoomed();
      for (const CursorReadout::Dot& dot : readout_.Dots) {
        if (cut && (dot.At.y() < s.PlotTop || dot.At.y() > s.PlotTop + s.PlotHeight)) continue;
        if (!RingArea(dot.At, kDotRadius).intersects(area)) continue;
        painter.setPen(QPen(ToQColor(dot.Color), 1));
        painter.drawEllipse(dot.At, kDotRadius, kDotRadius);
      }
    }
  } else if (RingArea(mark, kRingRadius).intersects(area)) {
    painter.setPen(QPen(ink, 1));
    painter.drawEllipse(mark, kRingRadius, kRingRadius);
  }
  if (box_.intersects(area)) painter.drawImage(box_, boxImage_);
  painter.restore();
}

bool DiagramCursor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &diagram_) return false;
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->buttons() == Qt::NoButton) SetIndex(source_.NearestTo(mouse->position().toPoint()));
      return false;
    }
    case QEvent::Leave:
      // A pop-up menu opened over the diagram takes the pointer: the cursor stays for "Bild
      // speichern …" and goes when the menu has closed away from the diagram.
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        connect(
            menu, &QMenu::aboutToHide, this,
            [this] {
              QTimer::singleShot(0, this, [this] {
                if (!diagram_.rect().contains(diagram_.mapFromGlobal(QCursor::pos()))) Hide();
              });
            },
            Qt::SingleShotConnection);
        return false;
      }
      Hide();
      return false;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->modifiers() & ~Qt::KeypadModifier) return false;
      if (key->key() == Qt::Key_Left) return MoveBy(-1), true;
      if (key->key() == Qt::Key_Right) return MoveBy(1), true;
      return false;
    }
    default: return false;
  }
}
