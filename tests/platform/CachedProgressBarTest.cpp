// The quick progress bar against Qt's own: the same pixels on the screen for every position, a
// repaint only with the window's next paint and only when the picture changes. This suite also
// runs at a device-pixel ratio of 2 (platform_ratio_two_tests).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <random>

#include "CachedProgressBar.h"
#include "QtPrinters.h"

namespace {

// A bar on a sunken panel in a group box, as on the overview page.
struct BarWindow {
  QWidget window;
  QProgressBar* bar;

  explicit BarWindow(QProgressBar* newBar) : bar(newBar) {
    window.resize(300, 130);
    auto* box = new QGroupBox(QStringLiteral("Eingänge"), &window);
    box->setGeometry(4, 4, 290, 120);
    auto* panel = new QFrame(box);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 20, 145, 90);
    bar->setParent(panel);
    bar->setGeometry(4, 70, 137, 13);
    bar->setRange(0, 4095);
    bar->setTextVisible(false);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
  }

  static void Settle() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  }

  // What the screen shows: the window's backing store.
  QImage Screen() const {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
};

class CountPaints : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(CachedProgressBar, ShowsWhatQtsOwnBarShowsForEveryPosition) {
  BarWindow qt(new QProgressBar);
  auto* quick = new CachedProgressBar;
  BarWindow ours(quick);
  ASSERT_EQ(ours.Screen().size(), qt.Screen().size());

  // The ends, the first steps, a fill width's edges, and then positions in random order, so that
  // pictures kept from earlier positions come back.
  std::vector<int> positions{0, 1, 2, 29, 30, 31, 2047, 2048, 4093, 4094, 4095, 0, 4095, 1};
  std::mt19937 random(5);
  for (int i = 0; i < 150; ++i) positions.push_back(std::uniform_int_distribution<int>(0, 4095)(random));
  for (int position : positions) {
    qt.bar->setValue(position);
    qt.bar->update();  // Qt's bar lets its fill lag by up to a chunk; compare with its fresh picture
    quick->SetPosition(position);
    BarWindow::Settle();
    ASSERT_EQ(ours.Screen(), qt.Screen()) << "position " << position;
    ASSERT_EQ(quick->value(), position);
  }

  // A new look is taken up, not a kept picture shown.
  QPalette palette = qt.window.palette();
  palette.setColor(QPalette::Highlight, QColor(200, 40, 40));
  palette.setColor(QPalette::Window, QColor(220, 230, 200));
  qt.window.setPalette(palette);
  ours.window.setPalette(palette);
  BarWindow::Settle();
  EXPECT_EQ(ours.Screen(), qt.Screen()) << "after a palette change";
  qt.bar->setValue(3000);
  qt.bar->update();
  quick->SetPosition(3000);
  BarWindow::Settle();
  EXPECT_EQ(ours.Screen(), qt.Screen()) << "a new position after a palette change";
}

TEST(CachedProgressBar, RepaintsWithTheWindowsNextPaintOnlyWhenThePictureChanges) {
  auto* quick = new CachedProgressBar;
  BarWindow ours(quick);
  CountPaints counter;
  quick->installEventFilter(&counter);

  quick->SetPosition(2000);
  EXPECT_EQ(counter.paints, 0) << "painted inside SetPosition";
  BarWindow::Settle();
  EXPECT_EQ(counter.paints, 1);

  // 2000 and 2001 fill the same width at ratio 1 and 2: the picture stays.
  quick->SetPosition(2001);
  BarWindow::Settle();
  EXPECT_EQ(counter.paints, 1);
  EXPECT_EQ(quick->value(), 2001);

  // Out of range is ignored, as by setValue.
  quick->SetPosition(5000);
  BarWindow::Settle();
  EXPECT_EQ(quick->value(), 2001);
  EXPECT_EQ(counter.paints, 1);
}

}  // namespace
