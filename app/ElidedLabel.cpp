#include "ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

// What stays of a long text at the least: its first and last few characters about the ellipsis.
constexpr int kLeastCharacters = 12;

}  // namespace

QSize ElidedLabel::minimumSizeHint() const {
  QSize least = QLabel::minimumSizeHint();
  const QMargins margins = contentsMargins();
  const int width = fontMetrics().averageCharWidth() * kLeastCharacters + margins.left() + margins.right();
  least.setWidth(std::min(least.width(), width));
  return least;
}

QString ElidedLabel::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                        palette(), isEnabled(), ShownText(), foregroundRole());
}
