#pragma once
// What a window shows on the screen, for tests that compare it with what a control holds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>

// The control's window as it is on the screen, in device pixels: on a real window system what
// the window shows, elsewhere what the window system was given to show (its backing store).
inline QImage Screen(QWidget& control) {
  QCoreApplication::processEvents();
  QWidget* window = control.window();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    QApplication::sync();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  QPaintDevice* store = window->backingStore()->paintDevice();
  if (store->devType() != QInternal::Image) return {};
  // A copy: at a scaled screen the store is an image over memory that the next paint changes.
  return static_cast<QImage*>(store)->copy().convertToFormat(QImage::Format_RGB32);
}

// The same window after a screen update of the whole control: what every change should have
// left on the screen already.
inline QImage ScreenAfterWholeUpdate(QWidget& control) {
  control.update();
  return Screen(control);
}

// Pixels that differ by more than the tolerance in a colour channel.
inline int CountDifferences(const QImage& a, const QImage& b, int tolerance = 0) {
  if (a.size() != b.size()) {
    ADD_FAILURE() << "sizes differ";
    return -1;
  }
  int differences = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      differences += std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                     std::abs(qBlue(p) - qBlue(q)) > tolerance;
    }
  return differences;
}

// At a fractional scale Qt's smooth scaling rounds a colour one step apart depending on the part
// of the image it is asked to draw; a pixel left out or left behind differs by far more.
inline int ScalingTolerance(const QWidget& control) {
  return control.devicePixelRatioF() == std::floor(control.devicePixelRatioF()) ? 0 : 2;
}

// The part of a window's pixels that a control covers, at a whole pixel ratio.
inline QImage PartOf(const QImage& window, QWidget& control) {
  const int ratio = static_cast<int>(control.devicePixelRatioF());
  const QRect area(control.mapTo(control.window(), QPoint(0, 0)) * ratio, control.size() * ratio);
  return window.copy(area);
}
