#include "CopyPicture.h"

#include <QPainter>
#include <QPixmap>

namespace {

// One sheet: white with a dark outline and three lines of "text".
void DrawSheet(QPainter& painter, const QRect& sheet) {
  painter.setPen(QColor(64, 64, 64));
  painter.setBrush(Qt::white);
  painter.drawRect(sheet.adjusted(0, 0, -1, -1));
  painter.setPen(QColor(0, 0, 128));
  for (int row = sheet.top() + 3; row < sheet.bottom() - 1; row += 2)
    painter.drawLine(sheet.left() + 2, row, sheet.right() - 2, row);
}

}  // namespace

QImage DrawCopyPicture() {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  DrawSheet(painter, QRect(1, 1, 9, 11));  // the original, behind
  DrawSheet(painter, QRect(6, 4, 9, 11));  // the copy, in front
  return image;
}

QIcon CopyIcon() {
  return QIcon::fromTheme(QStringLiteral("edit-copy"), QIcon(QPixmap::fromImage(DrawCopyPicture())));
}
