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

}  // namespace

DiagramCursor::DiagramCursor(TDiagram& diagram, const CursorSource& source)
    : diagram_(diagram), source_(source) {
  diagram_.setFocusPolicy(Qt::StrongFocus);
  diagram_.installEventFilter(this);
  diagram_.setOverlay(this);
  connect(&diagram_, &TDiagram::Painted, this, &DiagramCursor::Refresh);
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
  const QRegion before = Area();
  if (index_ >= source_.Count()) index_ = -1;  // a new recording has begun
  readout_ = index_ >= 0 ? source_.ReadoutAt(index_) : CursorReadout{};
  LayOutBox();
  diagram_.update(before | Area());
}

void DiagramCursor::LayOutBox() {
  box_ = QRect();
  if (index_ < 0 || readout_.Texts.empty()) return;
  const int ratio = diagram_.PixelRatio();
  const QRgb ground = ToQColor(diagram_.Color()).rgb();
  texts_.SetUp(diagram_.GetCanvas()->Font.ToQFont(), ratio, ground);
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
    at.emplace_back(x, row * texts_.LineHeight());
    x += w;
    width = std::max(width, x);
    x += gap;
  }
  const QSize size(width + 2 * kPadding, (row + 1) * texts_.LineHeight() + 2 * kPadding);
  const int left = onRight ? plotRight - size.width() : s.PlotLeft;
  // In the top margin, as far as it reaches.
  const int top = std::max(0, (s.PlotTop - size.height()) / 2);
  box_ = QRect(QPoint(left, top), size);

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
    texts_.Draw(boxImage_, kPadding + at[i].x(), kPadding + at[i].y(), readout_.Texts[i].Text,
                ToQColor(readout_.Texts[i].Color).rgb());
}

QRegion DiagramCursor::Area() const {
  if (index_ < 0) return {};
  QRegion area = box_;
  const QPoint mark = readout_.Mark;
  if (readout_.Line) {
    const TDiagramScale& s = diagram_.Scale();
    area |= QRect(mark.x() - kDotRadius - 1, s.PlotTop - 1, 2 * kDotRadius + 3, s.PlotHeight + 3);
    for (const CursorReadout::Dot& dot : readout_.Dots)
      area |= QRect(dot.At - QPoint(kDotRadius + 1, kDotRadius + 1),
                    QSize(2 * kDotRadius + 3, 2 * kDotRadius + 3));
  } else {
    area |= QRect(mark - QPoint(kRingRadius + 1, kRingRadius + 1),
                  QSize(2 * kRingRadius + 3, 2 * kRingRadius + 3));
  }
  return area;
}

void DiagramCursor::PaintOver(QPainter& painter) const {
  if (index_ < 0) return;
  const TDiagramScale& s = diagram_.Scale();
  const QColor ink = ToQColor(diagram_.ColorText());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  const QPoint mark = readout_.Mark;
  if (readout_.Line) {
    if (mark.x() >= s.PlotLeft && mark.x() <= s.PlotLeft + s.PlotWidth) {
      painter.setPen(QPen(ink, 1));
      painter.drawLine(mark.x(), s.PlotTop, mark.x(), s.PlotTop + s.PlotHeight);
      for (const CursorReadout::Dot& dot : readout_.Dots) {
        painter.setPen(QPen(ToQColor(dot.Color), 1));
        painter.drawEllipse(dot.At, kDotRadius, kDotRadius);
      }
    }
  } else {
    painter.setPen(QPen(ink, 1));
    painter.drawEllipse(mark, kRingRadius, kRingRadius);
  }
  painter.drawImage(box_, boxImage_);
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
