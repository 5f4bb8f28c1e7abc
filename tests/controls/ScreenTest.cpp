// What reaches the screen: after drawing from outside Paint, with the screen updated between the
// drawings as the event loop does, the window's pixels are those of a whole copy of the retained
// image. The suite runs at several screen scales (QT_SCALE_FACTOR), fractional ones included.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>

#include "AnalogMeter.h"
#include "Diagram.h"
#include "ScreenPixels.h"

namespace {

// A window with the control at an odd place, as the main window holds its controls: at a
// fractional scale the control then starts between two device pixels.
class Host {
 public:
  explicit Host(QWidget& control, QPoint at = QPoint(3, 5)) : control_(control) {
    control.setParent(&window_);
    control.move(at);
  }
  ~Host() { control_.setParent(nullptr); }  // the control is not the window's to delete
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  void Show() {
    window_.resize(control_.width() + 20, control_.height() + 20);
    window_.show();
    Screen(control_);
  }

 private:
  QWidget window_;
  QWidget& control_;
};

class DiagramOnScreen : public ::testing::Test {
 protected:
  DiagramOnScreen() {
    diagram.resize(630, 372);
    diagram.setColor(16384);
    diagram.setColorGrid(clGray);
    diagram.setColorText(clSilver);
    diagram.setColorPoint(clYellow);
    diagram.setColorLine(clLime);
    diagram.setXmax(10);
    diagram.setYmax(4.095);
    host.Show();
  }

  void ExpectScreenShowsTheImage() {
    const QImage shown = Screen(diagram);
    EXPECT_EQ(CountDifferences(shown, ScreenAfterWholeUpdate(diagram), ScalingTolerance(diagram)), 0);
    if (ScalingTolerance(diagram) == 0) {
      EXPECT_EQ(CountDifferences(PartOf(shown, diagram), diagram.Image()), 0);
    }
  }

  TDiagram diagram;
  Host host{diagram};
};

// The time page's curves: at each tick one segment per channel, the screen updated in between.
// Channels whose segments lie inside the span of the ones drawn before them in the same tick
// (the constant 2.5 V between the two sines) must reach the screen too.
TEST_F(DiagramOnScreen, EveryCurveSegmentOfARecordingReachesTheScreen) {
  const auto level = [](int channel, double t) {
    switch (channel) {
      case 0: return 2.0 + 1.5 * std::sin(2 * M_PI * 0.2 * t);
      case 1: return 2.0 + 1.5 * std::cos(2 * M_PI * 0.2 * t);
      case 2: return std::fmod(t, 4.0) < 2 ? 2 * std::fmod(t, 4.0) : 8 - 2 * std::fmod(t, 4.0);
      case 3: return std::fmod(t, 2.0) < 1 ? 1.0 : 3.0;
      case 4: return std::fmod(t, 10.0) * 0.4095;
      case 5: return 2.5;
      case 6: return 1.0 + 0.02 * std::sin(37 * t);
      default: return 4.095;
    }
  };
  for (int tick = 1; tick <= 500; ++tick) {
    const double t0 = (tick - 1) * 0.02, t1 = tick * 0.02;
    for (int channel = 0; channel < 8; ++channel)
      diagram.DrawLine(t0, level(channel, t0), t1, level(channel, t1));
    QCoreApplication::processEvents();
  }
  ExpectScreenShowsTheImage();
}

// The XY page's cursor: a diamond in XOR erased and drawn anew at each tick, with the newest
// segment drawn in between.
TEST_F(DiagramOnScreen, XorCursorMovesLeaveNoTrace) {
  TCanvas& canvas = *diagram.GetCanvas();
  diagram.setXmax(4.095);
  double lastX = -1, lastY = -1;
  for (int tick = 0; tick < 300; ++tick) {
    const double x = 2.0 + 1.5 * std::sin(tick * 0.05), y = 2.0 + 1.5 * std::cos(tick * 0.07);
    canvas.Pen.Mode = pmXor;
    if (lastX >= 0) diagram.DrawPoint(lastX, lastY);
    canvas.Pen.Mode = pmCopy;
    if (lastX >= 0) diagram.DrawLine(lastX, lastY, x, y);
    canvas.Pen.Mode = pmXor;
    diagram.DrawPoint(x, y);
    canvas.Pen.Mode = pmCopy;
    lastX = x, lastY = y;
    QCoreApplication::processEvents();
  }
  ExpectScreenShowsTheImage();
}

// Live readings on a meter: one needle, the last one. The face is that of a meter given only the
// last reading, and the screen shows all of the face.
TEST(MeterOnScreen, ASeriesOfReadingsLeavesOneNeedle) {
  const auto makeMeter = [](AnalogMeter& meter) {
    meter.resize(137, 105);
    meter.setMax(4095);
    meter.setScale(QStringLiteral("0;1;2;3;4"));
    meter.setCaption(QStringLiteral("CH1 in Volt"));
  };
  // Wherever a meter starts between two device pixels.
  for (const QPoint at : {QPoint(0, 0), QPoint(1, 1), QPoint(2, 3), QPoint(3, 2), QPoint(5, 7)}) {
    SCOPED_TRACE(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y()).toStdString());
    AnalogMeter live, fresh;
    makeMeter(live);
    makeMeter(fresh);
    Host host(live, at);
    host.Show();
    // A slow sine, as the live view shows it at 20 ms: the needle's tip moves a pixel at a time.
    for (int tick = 0; tick < 400; ++tick) {
      live.setValue(static_cast<int>(2000 + 1500 * std::sin(tick * 0.005)));
      QCoreApplication::processEvents();
    }
    fresh.setValue(live.Value());
    EXPECT_EQ(CountDifferences(live.Image(), fresh.Image()), 0);
    EXPECT_EQ(CountDifferences(Screen(live), ScreenAfterWholeUpdate(live), ScalingTolerance(live)), 0);
  }
}

}  // namespace
