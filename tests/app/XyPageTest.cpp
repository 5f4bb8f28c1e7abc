// The XY page: cursor, recording, redraw, channel and pace choice, and the clipboard text.
#include <QAbstractSlider>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <tuple>
#include <vector>

#include "CachedProgressBar.h"
#include "ChannelTable.h"
#include "Diagram.h"
#include "FilledRectangle.h"
#include "MainWindowFixture.h"
#include "ReadingPace.h"
#include "StepSlider.h"
#include "StoreRows.h"
#include "XyRecordText.h"

namespace {

using namespace std::chrono_literals;

constexpr TColor kDarkGreen = 0x004000;
constexpr TColor kLightYellow = 0x80FFFF;

// A main window on the XY page at the designed size, over a box whose readings the test chooses.
class XyPageTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    box->Attach();
    CreateForm();
    // The test ticks by hand: the pace's own ticks, due whenever the event loop runs after 100 ms,
    // would draw a cursor the test does not expect (the event loop test below keeps them).
    Acquisition& readings = form->Readings();
    QObject::disconnect(&readings.XyPace(), &ReadingPace::Tick, &readings, nullptr);
    form->show();
    form->Pages->setCurrentIndex(2);
    QCoreApplication::processEvents();
    diagram = form->XyTab->Diagram();
    diagram->Repaint();  // painted as the shown page is
  }

  // The default locale belongs to the whole process. savedLocale was taken when the fixture was
  // built, before the test body ran, so a test may change the default without affecting the next
  // one.
  void TearDown() override {
    QLocale::setDefault(savedLocale);
    MainWindowTest::TearDown();
  }

  // With the 8051 held in reset, the box's memory keeps the readings written into it.
  void SetReadings(const TChannelValues& readings) {
    box->WriteByte(CpuResetRegister, 1);
    for (std::uint16_t k = 0; k < 8; ++k) {
      // A 12-bit reading takes two bytes: the upper eight bits first, then the lower four. 1000 is
      // 0x3E8 and is written as 0x3E and 0x08; 4095 becomes 0xFF and 0x0F.
      box->WriteByte(ChannelReadingsAddress + 2 * k, static_cast<std::uint8_t>(readings[k] >> 4));
      box->WriteByte(ChannelReadingsAddress + 2 * k + 1, static_cast<std::uint8_t>(readings[k] & 0x0F));
    }
  }
  void SetXY(int x, int y) { SetReadings({x, y, 0, 0, 0, 0, 0, 0}); }

  void Tick() { form->Readings().ReadForXy(); }
  void Click() { Child<QPushButton>(form->XyTab, "startStopButton")->click(); }
  TColor At(int x, int y) { return diagram->Canvas()->Pixel(x, y); }
  bool LimeInColumn(int column, int fromRow, int toRow) {
    for (int row = std::min(fromRow, toRow); row <= std::max(fromRow, toRow); ++row)
      if (At(column, row) == clLime) return true;
    return false;
  }
  bool LimeInRow(int row, int fromColumn, int toColumn) {
    for (int column = std::min(fromColumn, toColumn); column <= std::max(fromColumn, toColumn); ++column)
      if (At(column, row) == clLime) return true;
    return false;
  }
  QImage Shown() { return diagram->Image().copy(); }
  int Column(double counts) { return diagram->MapX(counts / 1000); }
  int Row(double counts) { return diagram->MapY(counts / 1000); }

  // What the page must show: a fresh paint (with the redraw of the recording) and one cursor
  // drawn in XOR at the given readings. The page is left repainted, without a cursor.
  QImage RepaintedWithCursorAt(double x, double y) {
    diagram->Repaint();
    TCanvas* canvas = diagram->GetCanvas();
    // The cursor must be drawn in the mode the page uses, or its pixels would differ. Copy mode is
    // put back at once, since the canvas is the page's own and keeps its pen between drawings.
    canvas->Pen.Mode = pmXor;
    diagram->DrawPoint(x / 1000, y / 1000);
    canvas->Pen.Mode = pmCopy;
    const QImage expected = diagram->Image().copy();
    diagram->Repaint();
    return expected;
  }

  QString Copied() {
    form->XyTab->CopyButton()->click();
    return QGuiApplication::clipboard()->text();
  }

  TDiagram* diagram = nullptr;
  const QLocale savedLocale;
};

TEST_F(XyPageTest, BuiltAsDesignedWithTheRecordsZeroFilled) {
  XyPage& f = *form->XyTab;
  XyRecording& r = form->Xy();
  EXPECT_EQ(Child<QFrame>(f, "toolPanel")->geometry(), QRect(0, 0, 630, 33));
  EXPECT_EQ(Child<FilledRectangle>(f, "recordingLamp")->geometry(), QRect(0, 4, 4, 25));
  EXPECT_EQ(Child<FilledRectangle>(f, "recordingLamp")->BrushColor(), clBtnFace);
  EXPECT_EQ(Child<QPushButton>(f, "startStopButton")->geometry(), QRect(4, 4, 73, 25));
  EXPECT_EQ(Child<QPushButton>(f, "startStopButton")->text(), "&Start");
  EXPECT_EQ(Child<QPushButton>(f, "startStopButton")->toolTip(), "Stat/Stop einer Messung");
  EXPECT_EQ(f.CopyButton()->geometry(), QRect(80, 4, 25, 25));
  EXPECT_EQ(f.CopyButton()->toolTip(), "Kopieren als Text");
  EXPECT_FALSE(f.CopyButton()->icon().isNull());
  struct {
    StepSlider* bar;
    const char* name;
    QRect place;
    int max, position;
    QString hint;
  } bars[] = {
      {Child<StepSlider>(f, "xChannelSlider"), "xChannelSlider", {132, 0, 97, 33}, 7, 0, "Kanal der X-Achse"},
      {Child<StepSlider>(f, "yChannelSlider"), "yChannelSlider", {248, 0, 97, 33}, 7, 1, "Kanal der Y-Achse"},
      {Child<StepSlider>(f, "paceSlider"),
       "paceSlider",
       {384, 0, 97, 33},
       4,
       3,
       QString::fromUtf8("Meßfolge: Langsam-Schnell")},
  };
  for (const auto& b : bars) {
    EXPECT_EQ(b.bar->objectName(), b.name);
    EXPECT_EQ(b.bar->geometry(), b.place) << b.name;
    EXPECT_EQ(b.bar->minimum(), 0);
    EXPECT_EQ(b.bar->maximum(), b.max) << b.name;
    EXPECT_EQ(b.bar->Position(), b.position) << b.name;
    EXPECT_EQ(b.bar->toolTip(), b.hint);
    EXPECT_EQ(b.bar->tickPosition(), QSlider::TicksAbove);
    EXPECT_EQ(b.bar->tickInterval(), 1);
    EXPECT_EQ(b.bar->singleStep(), 1);
  }
  EXPECT_EQ(Child<CachedProgressBar>(f, "pointGauge")->geometry(), QRect(484, 12, 137, 13));
  EXPECT_EQ(Child<CachedProgressBar>(f, "pointGauge")->maximum(), 100);
  EXPECT_EQ(Child<CachedProgressBar>(f, "pointGauge")->toolTip(), QString::fromUtf8("Meßpunktspeicher"));

  EXPECT_EQ(diagram->geometry(), QRect(0, 33, 630, 372));
  EXPECT_EQ(diagram->Color(), kDarkGreen);
  EXPECT_EQ(diagram->ColorGrid(), clGray);
  EXPECT_EQ(diagram->ColorText(), clSilver);
  EXPECT_EQ(diagram->ColorPoint(), kLightYellow);
  EXPECT_EQ(diagram->CaptionX(), "Ch1 in V");
  EXPECT_EQ(diagram->CaptionY(), "Ch2 in V");
  EXPECT_EQ(diagram->Xmax(), 4);
  EXPECT_EQ(diagram->Ymax(), 4);
  EXPECT_EQ(diagram->Xmin(), 0);
  EXPECT_EQ(diagram->Ydiv(), 0);

  EXPECT_TRUE(form->Readings().XyPace().IsTicking());
  EXPECT_EQ(form->Readings().XyPace().Interval(), 100);
  EXPECT_EQ(r.Count(), 0);
  EXPECT_FALSE(r.Previous()) << "no cursor before the first tick";

  // The diagram keeps filling the page below the panel.
  form->resize(form->size() + QSize(100, 50));
  QCoreApplication::processEvents();
  EXPECT_EQ(diagram->geometry(), QRect(0, 33, 730, 422));

  form->ReleasePages();
  EXPECT_FALSE(form->Readings().XyPace().IsTicking())
      << "no tick may reach the recording once the window goes";
}

TEST_F(XyPageTest, TrackBarsRaiseTheirHandlersOnlyWhenTheUserMovesThem) {
  XyPage& f = *form->XyTab;
  XyRecording& r = form->Xy();
  // Moves made from code change the positions but must not reach the handlers, so the captions and
  // the interval below stay as built although the sliders now stand at 4, 5 and 0.
  Child<StepSlider>(f, "xChannelSlider")->setPosition(4);
  Child<StepSlider>(f, "yChannelSlider")->setValue(5);
  Child<StepSlider>(f, "paceSlider")->setPosition(0);
  EXPECT_EQ(diagram->CaptionX(), "Ch1 in V");
  EXPECT_EQ(diagram->CaptionY(), "Ch2 in V");
  EXPECT_EQ(form->Readings().XyPace().Interval(), 100);

  Tick();
  ASSERT_TRUE(r.Previous());
  // The key moves on from position 4, set silently above, to 5, which is channel 6. The tick
  // before it gives the page a cursor to forget.
  QTest::keyClick(Child<StepSlider>(f, "xChannelSlider"), Qt::Key_Right);
  EXPECT_EQ(diagram->CaptionX(), "Ch6 in V");
  EXPECT_FALSE(r.Previous()) << "the cursor is forgotten";
  Tick();
  ASSERT_TRUE(r.Previous());
  QTest::keyClick(Child<StepSlider>(f, "yChannelSlider"), Qt::Key_End);
  EXPECT_EQ(diagram->CaptionY(), "Ch8 in V");
  EXPECT_FALSE(r.Previous());
  EXPECT_EQ(diagram->CaptionX(), "Ch6 in V");

  // A key that cannot move the bar further changes nothing, and the next move from code stays
  // silent.
  QTest::keyClick(Child<StepSlider>(f, "yChannelSlider"), Qt::Key_Right);
  Child<StepSlider>(f, "yChannelSlider")->setPosition(0);
  EXPECT_EQ(diagram->CaptionY(), "Ch8 in V");

  const int intervals[] = {60000, 5000, 1000, 100, 10};
  // The slider still stands at 0 from the silent move, so the list starts elsewhere: asking for
  // the position it already has would be no move and would leave the interval at 100. Each entry
  // differs from the one before for the same reason.
  for (int position : {4, 2, 0, 1, 3}) {
    Child<StepSlider>(f, "paceSlider")->setSliderPosition(position);  // dragged there
    EXPECT_EQ(form->Readings().XyPace().Interval(), intervals[position]) << position;
    EXPECT_TRUE(form->Readings().XyPace().IsTicking());
  }
}

TEST_F(XyPageTest, OnlyChangedReadingsAreStoredAndARepaintCountsAsAChange) {
  XyPage& f = *form->XyTab;
  XyRecording& r = form->Xy();
  SetXY(1000, 2000);
  Click();
  EXPECT_EQ(Child<QPushButton>(f, "startStopButton")->text(), "&Stop");
  EXPECT_EQ(Child<FilledRectangle>(f, "recordingLamp")->BrushColor(), clLime);
  EXPECT_EQ(Child<CachedProgressBar>(f, "pointGauge")->maximum(), 8192);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(r.Count(), 1);
  SetReadings({1000, 2000, 3000, 0, 0, 0, 0, 0});  // a channel on neither axis
  Tick();
  EXPECT_EQ(r.Count(), 1);
  SetXY(1000, 2001);
  Tick();
  Tick();
  EXPECT_EQ(r.Count(), 2);
  diagram->Repaint();
  Tick();
  EXPECT_EQ(r.Count(), 3) << "the repaint wiped the cursor, so the next point counts as new";
  EXPECT_EQ(r.PointAt(2), (TChannelValues{1000, 2001, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Child<CachedProgressBar>(f, "pointGauge")->value(), 2);
  EXPECT_EQ(Copied(), "Ch1 in V\tCh2 in V\r\n1.00\t2.00\r\n1.00\t2.00\r\n1.00\t2.00\r\n");
}

TEST_F(XyPageTest, CopiesTheHeaderAloneOrOnePointWithoutASegment) {
  XyRecording& r = form->Xy();
  EXPECT_EQ(Copied(), "Ch1 in V\tCh2 in V\r\n");
  Click();
  diagram->Repaint();
  EXPECT_EQ(Copied(), "Ch1 in V\tCh2 in V\r\n");
  SetXY(125, 625);
  Tick();
  EXPECT_EQ(r.Count(), 1);
  const QImage shown = Shown();
  EXPECT_TRUE(shown == RepaintedWithCursorAt(125, 625)) << "the first point has no segment";
  // Halves round up: 0.125 becomes 0.13 and 0.625 becomes 0.63.
  EXPECT_EQ(Copied(), "Ch1 in V\tCh2 in V\r\n0.13\t0.63\r\n");
}

TEST_F(XyPageTest, LimitStoresTheLastPointAndDrawsItsSegmentButDoesNotCountIt) {
  XyPage& f = *form->XyTab;
  XyRecording& r = form->Xy();
  Click();
  diagram->Repaint();
  // A short zigzag near (1 V, 1 V), then one far point at (3 V, 3 V).
  for (int i = 0; i < XYPointLimit - 1; ++i) {
    SetXY(1000 + 100 * (i % 2), 1000);
    Tick();
  }
  EXPECT_EQ(r.Count(), 8190);
  EXPECT_EQ(Child<QPushButton>(f, "startStopButton")->text(), "&Stop");
  auto longSegmentShows = [&] { return LimeInColumn(Column(2000), Row(1500), Row(2500)); };
  EXPECT_FALSE(longSegmentShows());

  SetXY(3000, 3000);
  Tick();
  EXPECT_EQ(r.PointAt(8190), (TChannelValues{3000, 3000, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.Count(), 8190);
  EXPECT_EQ(Child<QPushButton>(f, "startStopButton")->text(), "&Start");
  EXPECT_EQ(Child<FilledRectangle>(f, "recordingLamp")->BrushColor(), clBtnFace);
  EXPECT_EQ(Child<CachedProgressBar>(f, "pointGauge")->value(), 8189);
  EXPECT_EQ(Child<CachedProgressBar>(f, "pointGauge")->maximum(), 8192);
  EXPECT_TRUE(longSegmentShows()) << "the tick draws the segment to the uncounted point";

  diagram->Repaint();
  EXPECT_FALSE(longSegmentShows()) << "the redraw ends at the last counted point";
  EXPECT_EQ(At(Column(1050), Row(1000)), clLime);

  const QStringList lines = Copied().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 8192);  // header, 8190 points, and the empty rest after the last CR LF
  EXPECT_EQ(lines[8190], "1.10\t1.00");
  EXPECT_EQ(lines[8191], "");

  SetXY(2000, 1000);
  Tick();
  EXPECT_EQ(r.Count(), 8190) << "the recording has ended";
}

TEST_F(XyPageTest, TheCursorLeavesNoTraceAndStoppingKeepsItMoving) {
  XyPage& f = *form->XyTab;
  XyRecording& r = form->Xy();
  // The simulated signals, which run from the firmware download at 0 s: channels 1 and 2 go
  // round a circle.
  auto tickAt = [&](std::chrono::nanoseconds at) {
    // The simulated signals depend on this time, so setting it before the tick makes the readings
    // repeatable and moves the cursor on.
    now = at;
    Tick();
    EXPECT_EQ(diagram->GetCanvas()->Pen.Mode, pmCopy);
  };
  // No recording runs yet, so of twenty cursor moves only the last may remain visible: drawing the
  // same point twice in XOR restores the pixels.
  for (int i = 0; i < 20; ++i) tickAt(i * 150ms);
  ASSERT_TRUE(r.Previous());
  QImage shown = Shown();
  // Both coordinates are read and passed by value before the function repaints, which forgets the
  // cursor.
  EXPECT_TRUE(shown == RepaintedWithCursorAt(r.Previous()->x, r.Previous()->y));

  Click();
  diagram->Repaint();
  for (int i = 20; i < 40; ++i) tickAt(i * 150ms);
  EXPECT_EQ(r.Count(), 20);
  // The ticks drew the segments the redraw draws, with the cursor on top.
  shown = Shown();
  EXPECT_TRUE(shown == RepaintedWithCursorAt(r.Previous()->x, r.Previous()->y));

  Click();  // stop
  EXPECT_EQ(Child<QPushButton>(f, "startStopButton")->text(), "&Start");
  // The comparison above ended with a repaint, which drops the cursor position, so one tick is
  // needed before it can be read. The value is copied because later ticks replace it.
  Tick();
  const std::int32_t stoppedX = r.Previous()->x;
  for (int i = 40; i < 50; ++i) tickAt(i * 150ms);
  EXPECT_EQ(r.Count(), 20);
  EXPECT_NE(r.Previous()->x, stoppedX) << "the cursor follows the readings";
  shown = Shown();
  EXPECT_TRUE(shown == RepaintedWithCursorAt(r.Previous()->x, r.Previous()->y));
}

TEST_F(XyPageTest, BothAxesOnOneChannelLieOnTheDiagonal) {
  XyPage& f = *form->XyTab;
  XyRecording& r = form->Xy();
  Drag(Child<StepSlider>(f, "xChannelSlider"), 2);
  Drag(Child<StepSlider>(f, "yChannelSlider"), 2);
  Click();
  diagram->Repaint();
  for (int counts : {1000, 3000}) {
    SetReadings({counts / 2, counts / 3, counts, 0, 0, 0, 0, 0});
    Tick();
  }
  EXPECT_EQ(r.PointAt(1), (TChannelValues{1500, 1000, 3000, 0, 0, 0, 0, 0})) << "every reading of the tick";
  EXPECT_TRUE(LimeInColumn(Column(2000), Row(1900), Row(2100))) << "on the diagonal";
  EXPECT_EQ(Copied(), "Ch3 in V\tCh3 in V\r\n1.00\t1.00\r\n3.00\t3.00\r\n");
}

TEST_F(XyPageTest, AReadingAbove4094IsDrawnAtItsValueByTheTickAndAt4094ByTheRedraw) {
  XyRecording& r = form->Xy();
  // Zoomed in, so that one millivolt spans several pixels.
  diagram->setXmin(4.0);
  diagram->setXmax(4.1);
  diagram->setYmin(3.9);
  diagram->setYmax(4.1);
  const int own = Column(4095), limited = Column(4094);
  ASSERT_GT(own - limited, 2);
  const int row = Row(4025);

  Click();
  SetXY(4095, 4000);
  Tick();
  SetXY(4095, 4050);
  Tick();
  EXPECT_EQ(At(own, row), clLime);
  EXPECT_NE(At(limited, row), clLime);

  diagram->Repaint();
  EXPECT_NE(At(own, row), clLime);
  EXPECT_EQ(At(limited, row), clLime);
  EXPECT_EQ(Copied(), "Ch1 in V\tCh2 in V\r\n4.09\t4.00\r\n4.09\t4.05\r\n");
  EXPECT_EQ(r.PointAt(1)[0], 4095);
}

// A point keeps every reading of its tick, so channels chosen afterwards show what was measured.
TEST_F(XyPageTest, MovedChannelsRedrawAndCopyTheReadingsRecordedWithThePoints) {
  XyPage& f = *form->XyTab;
  XyRecording& r = form->Xy();
  Click();
  diagram->Repaint();
  SetReadings({1000, 2000, 3000, 0, 0, 0, 0, 0});
  Tick();
  // During the recording: the next segment starts at the previous point's reading of the new channel.
  Child<StepSlider>(f, "yChannelSlider")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(diagram->CaptionY(), "Ch3 in V");
  EXPECT_FALSE(r.Previous());
  SetReadings({1500, 2500, 3500, 0, 0, 0, 0, 0});
  Tick();
  EXPECT_EQ(r.Count(), 2);
  // The cursor was forgotten, but the segment still starts at the first record, whose channel 3
  // reads 3000. Halfway along, at 1.25 V, it passes 3.25 V.
  EXPECT_TRUE(LimeInColumn(Column(1250), Row(3200), Row(3300))) << "from (1, 3) to (1.5, 3.5)";
  // Lime here would mean a segment starting at (1, 0), as if channel 3 had not been recorded with
  // the first point.
  EXPECT_NE(At(Column(1000), Row(0)), clLime);
  EXPECT_EQ(Copied(), "Ch1 in V\tCh3 in V\r\n1.00\t3.00\r\n1.50\t3.50\r\n");

  // After the recording: channel 3 on X, channel 2 back on Y.
  Click();
  Child<StepSlider>(f, "xChannelSlider")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  Child<StepSlider>(f, "xChannelSlider")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  Child<StepSlider>(f, "yChannelSlider")->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(diagram->CaptionX(), "Ch3 in V");
  EXPECT_EQ(diagram->CaptionY(), "Ch2 in V");
  EXPECT_EQ(Copied(), "Ch3 in V\tCh2 in V\r\n3.00\t2.00\r\n3.50\t2.50\r\n");
  diagram->Repaint();
  EXPECT_TRUE(LimeInColumn(Column(3250), Row(2200), Row(2300)))
      << "the redraw runs from (3, 2) to (3.5, 2.5)";
  EXPECT_FALSE(LimeInColumn(Column(1250), Row(3200), Row(3300))) << "the old pair is gone";
}

// Channels with names and units caption their axes as the time page does, each axis the described
// 0 to 4 V in its channel's unit, and the curve and cursor lie where they lay in volts; the copied
// text stays in volts. Without names and units the axes are the described ones again.
TEST_F(XyPageTest, ChannelNamesAndUnitsCaptionAndScaleTheAxes) {
  Click();
  SetXY(1000, 2000);
  Tick();
  SetXY(1500, 2500);
  Tick();
  Click();
  diagram->Repaint();
  const QImage inVolts = Shown();

  ChannelUnitTable table;
  table[0] = {QStringLiteral("Vorlauf"), QString::fromUtf8("°C"), 100.0, 0.0};
  // 0.5 to 4.5 V for 0 to 10 bar: the described axis's ends, -1.25 and 8.75 bar, fall between the
  // round numbers its grid lines then stand at.
  table[1] = {QStringLiteral("Druck"), QStringLiteral("bar"), 2.5, -1.25};
  table[2] = {QStringLiteral("Pumpe"), QString(), 1.0, 0.0};
  form->Channels().SetUnits(table);
  QCoreApplication::processEvents();
  EXPECT_EQ(diagram->CaptionX(), QString::fromUtf8("Vorlauf in °C"));
  EXPECT_EQ(diagram->CaptionY(), "Druck in bar");
  EXPECT_EQ(std::make_tuple(diagram->Xmin(), diagram->Xmax(), diagram->Xdiv()),
            std::make_tuple(0.0, 400.0, 50.0));
  EXPECT_EQ(std::make_tuple(diagram->Ymin(), diagram->Ymax(), diagram->Ydiv()),
            std::make_tuple(-2.0, 9.0, 1.0));
  // From (100 °C, 3.75 bar) to (150 °C, 5 bar).
  EXPECT_TRUE(LimeInColumn(diagram->MapX(125), diagram->MapY(4.5), diagram->MapY(4.25)));
  const QPoint top(diagram->MapX(150), diagram->MapY(5) - 4);  // of the cursor's diamond
  const TColor under = At(top.x(), top.y());
  SetXY(1500, 2500);
  Tick();  // the cursor stands on the last point, drawn in XOR
  EXPECT_EQ(At(top.x(), top.y()), under ^ kLightYellow);
  EXPECT_EQ(Copied(), "Ch1 in V\tCh2 in V\r\n1.00\t2.00\r\n1.50\t2.50\r\n");

  Child<StepSlider>(*form->XyTab, "yChannelSlider")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(diagram->CaptionY(), "Pumpe in V");
  EXPECT_EQ(std::make_pair(diagram->Ymin(), diagram->Ymax()), std::make_pair(0.0, 4.0));
  Child<StepSlider>(*form->XyTab, "yChannelSlider")->triggerAction(QAbstractSlider::SliderSingleStepSub);

  form->Channels().SetUnits({});
  QCoreApplication::processEvents();
  EXPECT_EQ(diagram->CaptionX(), "Ch1 in V");
  EXPECT_EQ(diagram->CaptionY(), "Ch2 in V");
  diagram->Repaint();
  EXPECT_EQ(Shown(), inVolts);
}

TEST(XyRecordText, VoltsWithTwoDecimalsInTheUsersNumberFormat) {
  const std::vector<TChannelValues> records = {
      {125, 625, 0, 0, 0, 0, 0, 0}, {1500, 4095, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(XyRecordText(PointStore(records), records.size(), 0, 1),
            "Ch1 in V\tCh2 in V\r\n0.13\t0.63\r\n1.50\t4.09\r\n0.00\t0.00\r\n");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(XyRecordText(PointStore(records), records.size(), 1, 0),
            "Ch2 in V\tCh1 in V\r\n0,63\t0,13\r\n4,09\t1,50\r\n0,00\t0,00\r\n");
  QLocale::setDefault(saved);
}

// On the real event loop: the button starts a recording on the running timer, every tick hands
// the pen back in copy mode, and the copy holds what the ticks stored.
TEST(XyPageEventLoop, RecordsTheSimulatedCircleFromTheButton) {
  RealTimeBox realTime;
  {
    MainWindow form(realTime.link);
    form.show();
    form.Pages->setCurrentIndex(2);
    Child<StepSlider>(form.XyTab, "paceSlider")->setSliderPosition(4);  // 10 ms
    Child<QPushButton>(form.XyTab, "startStopButton")->click();
    QEventLoop loop;
    // At 10 ms there is time for about 40 ticks. Only 5 points are asked for, so a slow or busy
    // machine does not fail the test.
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(form.Xy().Count(), 5);
    EXPECT_EQ(form.XyTab->Diagram()->GetCanvas()->Pen.Mode, pmCopy);
    Child<QPushButton>(form.XyTab, "startStopButton")->click();
    form.XyTab->CopyButton()->click();
    // Each line ends in CR LF, the header included, so the text has one more line ending than
    // there are points.
    EXPECT_EQ(QGuiApplication::clipboard()->text().count(QStringLiteral("\r\n")), form.Xy().Count() + 1);
  }
}

}  // namespace
