#include "DeviceMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>

namespace {

// Qt sizes the box from its text and leaves the details box that narrow; its lines would be
// broken anywhere, in the middle of a folder's name too. They are kept whole instead, and the box
// is made as wide as the longest of them, as far as QMessageBox lets itself grow: up to the
// screen's width on a screen of at most 1024 pixels, else up to the screen's width less 480 and
// at most 1000 pixels (beyond that the details scroll).
void FitDetailsToTheirLines(QMessageBox& box, const QString& detail) {
  auto* details = box.findChild<QTextEdit*>();
  if (!details) return;
  details->setLineWrapMode(QTextEdit::NoWrap);
  const QFontMetrics metrics(details->font());
  int widest = 0;
  for (const QString& line : detail.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  const int margins = 2 * details->frameWidth() + 2 * int(details->document()->documentMargin()) +
                      details->verticalScrollBar()->sizeHint().width() + 1;
  const QScreen* screen = box.screen() ? box.screen() : QApplication::primaryScreen();
  const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
  const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
  const int boxMargins = 2 * box.style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + 20;
  details->setMinimumWidth(std::min(widest + margins, boxLimit - boxMargins));
}

}  // namespace

std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const QString& message, const QString& detail) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                                           message, QMessageBox::Ok);
  if (!detail.isEmpty()) {
    box->setDetailedText(detail);
    FitDetailsToTheirLines(*box, detail);
  }
  return box;
}

void ShowDeviceMessage(const std::string& message, const std::string& detail) {
  MakeDeviceMessageBox(QString::fromStdString(message), QString::fromStdString(detail))->exec();
}
