// Reading the curves: colours and a legend per channel, the cursor's readout, zoom and pan of the
// time axis, on the pages in the window as a user works them.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "ChannelPen.h"
#include "ChannelTable.h"
#include "Diagram.h"
#include "DiagramCursor.h"
#include "DiagramZoom.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"
#include "Readings.h"
#include "RecordingSaver.h"
#include "RecordingSavers.h"
#include "UnitAxis.h"

namespace {

using namespace std::chrono_literals;

class CurveViewTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    box->Attach();
  }

  // The window on the time page, its diagram at the designed 630 x 372, the stopwatch on the
  // test's clock.
  void ShowTimePage() {
    CreateForm();
    form->Time().Clock = [this] { return static_cast<std::uint32_t>(now / 1ms); };
    form->show();
    form->Pages->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(Diagram().size(), QSize(630, 372));
  }

  TDiagram& Diagram() const { return *form->TimeTab->Diagram(); }

  // A 10-s recording of `samples` samples, 250 ms apart, stopped.
  void Record(int samples) {
    Child<QComboBox>(form->TimeTab, "durationList")->setCurrentIndex(3);
    Child<QPushButton>(form->TimeTab, "startStopButton")->click();
    for (int i = 0; i < samples; ++i) {
      now += 250ms;
      Fire(&form->Readings().TimePace());
    }
    Child<QPushButton>(form->TimeTab, "startStopButton")->click();
    QCoreApplication::processEvents();
  }

  void Wheel(int column, int notches) {
    const QPointF at(column, 150);
    QWheelEvent wheel(at, Diagram().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Diagram(), &wheel);
  }

  // Ctrl with the wheel over a row of a diagram.
  static void CtrlWheel(TDiagram& diagram, int row, int notches) {
    const QPointF at(300, row);
    QWheelEvent wheel(at, diagram.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&diagram, &wheel);
  }

  // The rows of the plot area where a colour stands, top and bottom; {-1, -1} for none; and whether
  // it stands in the margins above or below the plot area.
  struct Rows {
    int top = -1, bottom = -1;
    bool inMargins = false;
  };
  static Rows RowsOf(TDiagram& diagram, QRgb colour) {
    const QImage image = diagram.Image();
    const TDiagramScale& s = diagram.Scale();
    Rows rows;
    for (int y = 0; y < image.height(); ++y)
      for (int x = s.PlotLeft + 1; x < s.PlotLeft + s.PlotWidth; ++x) {
        if ((image.pixel(x, y) & 0xFFFFFF) != colour) continue;
        if (y < s.PlotTop || y > s.PlotTop + s.PlotHeight) {
          rows.inMargins = true;
        } else {
          if (rows.top < 0) rows.top = y;
          rows.bottom = y;
        }
        break;
      }
    return rows;
  }

  std::pair<double, double> Shown() const { return {Diagram().ShownXmin(), Diagram().ShownXmax()}; }

  QStringList ReadoutTexts(const DiagramCursor& cursor) const {
    QStringList texts;
    for (const LegendEntry& entry : cursor.Texts()) texts << entry.Text;
    return texts;
  }
};

// The colours of the pixels in a part of an image.
std::set<QRgb> ColoursIn(const QImage& image, const QRect& part) {
  std::set<QRgb> colours;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours;
}

// Whether a pixel is text in `ink` on `ground`, smoothed: a blend of the two, mostly ink.
bool Inks(QRgb pixel, QRgb ink, QRgb ground) {
  const int p[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  const int i[3] = {qRed(ink), qGreen(ink), qBlue(ink)};
  const int g[3] = {qRed(ground), qGreen(ground), qBlue(ground)};
  double along = 0, length = 0;
  for (int c = 0; c < 3; ++c)
    along += double(p[c] - g[c]) * (i[c] - g[c]), length += double(i[c] - g[c]) * (i[c] - g[c]);
  const double share = along / length;
  if (share < 0.6) return false;
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - (g[c] + share * (i[c] - g[c]))) > 10) return false;
  return true;
}

TEST_F(CurveViewTest, WheelKeysAndDragChangeTheShownRangeAndHomeGivesBackTheDescribedPixels) {
  ShowTimePage();
  Record(30);
  const QImage described = Diagram().Image().copy();
  EXPECT_FALSE(Diagram().XZoomed());
  EXPECT_EQ(Shown(), std::pair(0.0, 10.0));

  // A notch at the column of 2.5 s halves the range about 2.5 s, which keeps its column.
  Wheel(60 + 135, 1);
  EXPECT_EQ(Shown(), std::pair(1.25, 6.25));
  EXPECT_EQ(Diagram().MapX(2.5), 60 + 135);
  // The labels follow the rules for the shown range: a tenth of it as the step, one decimal.
  EXPECT_EQ(Diagram().Scale().ScaleXstep, 0.5);

  Diagram().setFocus();
  QTest::keyClick(&Diagram(), Qt::Key_Plus);  // about the middle
  EXPECT_EQ(Shown(), std::pair(2.5, 5.0));
  // Zoomed, the curves stay inside the plot area: no curve pixel in the margins beside it.
  const QImage zoomed = Diagram().Image().copy();
  EXPECT_TRUE(ColoursIn(zoomed, QRect(61, 60, 539, 260)).contains(0x00FF00));
  for (int x : {0, 59, 601, 629})
    EXPECT_FALSE(ColoursIn(zoomed, QRect(x, 60, 1, 260)).contains(0x00FF00)) << x;
  QTest::keyClick(&Diagram(), Qt::Key_Right, Qt::ShiftModifier);  // a quarter to the right
  EXPECT_EQ(Shown(), std::pair(3.125, 5.625));
  QTest::keyClick(&Diagram(), Qt::Key_Minus);
  EXPECT_EQ(Shown(), std::pair(1.875, 6.875));

  // Dragging by 54 pixels to the left shows 54 / 540 of the range further right.
  QTest::mousePress(&Diagram(), Qt::LeftButton, {}, QPoint(300, 150));
  QTest::mouseMove(&Diagram(), QPoint(246, 150));
  QTest::mouseRelease(&Diagram(), Qt::LeftButton, {}, QPoint(246, 150));
  EXPECT_EQ(Shown(), std::pair(2.375, 7.375));
  // Turned out past the whole axis, and panned against its ends, the range stays on it.
  Wheel(100, -1);
  EXPECT_EQ(Shown(), std::pair(0.0, 10.0));
  EXPECT_FALSE(Diagram().XZoomed());
  Wheel(600, 2);
  EXPECT_EQ(Shown(), std::pair(7.5, 10.0));
  QTest::keyClick(&Diagram(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(Shown(), std::pair(7.5, 10.0));

  QTest::keyClick(&Diagram(), Qt::Key_Home);
  EXPECT_FALSE(Diagram().XZoomed());
  EXPECT_EQ(Diagram().Image(), described);

  Wheel(300, 3);
  form->TimeTab->WholeRecordingAction()->trigger();  // "Ganze Aufzeichnung"
  EXPECT_EQ(Diagram().Image(), described);
}

TEST_F(CurveViewTest, ARunningRecordingIsFollowedOnlyWhileItsEndIsInView) {
  ShowTimePage();
  Child<QPushButton>(form->TimeTab, "startStopButton")->click();  // 10 s at 20 ms
  auto tick = [this] {
    now += 20ms;
    Fire(&form->Readings().TimePace());
  };
  for (int i = 0; i < 101; ++i) tick();  // up to 2 s
  Wheel(60 + 54, 2);                     // a quarter of the axis about 1 s: 0.75 to 3.25 s
  ASSERT_EQ(Shown(), std::pair(0.75, 3.25));
  for (int i = 0; i < 75; ++i) tick();  // the end reaches 3.5 s and is followed
  EXPECT_DOUBLE_EQ(Shown().first, 1.0);
  EXPECT_DOUBLE_EQ(Shown().second, 3.5);
  EXPECT_EQ(form->Time().Count(), 176);

  QTest::keyClick(&Diagram(), Qt::Key_Left, Qt::ShiftModifier);  // the end out of view
  const auto left = Shown();
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(Shown(), left);
  EXPECT_EQ(form->Time().Count(), 186);  // samples still arrive
}

// Zoomed into the end of one recording, the next Start shows the whole axis again, so that the new
// recording's first samples are on screen at once.
TEST_F(CurveViewTest, StartShowsTheWholeAxisAgain) {
  ShowTimePage();
  Record(40);
  Wheel(60 + 432, 2);  // about 8 s: 7.0 to 9.5 s
  ASSERT_TRUE(Diagram().XZoomed());
  Child<QPushButton>(form->TimeTab, "startStopButton")->click();
  EXPECT_FALSE(Diagram().XZoomed());
  EXPECT_EQ(Shown(), std::pair(0.0, 10.0));
  QCoreApplication::processEvents();  // the cleared diagram's repaint
  for (int i = 0; i < 10; ++i) {
    now += 20ms;
    Fire(&form->Readings().TimePace());
  }
  // The first 0.2 s lie in the plot area's first 11 columns, and nothing else is drawn.
  const QImage shown = Diagram().Image();
  EXPECT_TRUE(ColoursIn(shown, QRect(61, 60, 11, 260)).contains(0x00FF00));
  EXPECT_FALSE(ColoursIn(shown, QRect(72, 60, 528, 260)).contains(0x00FF00));
  Child<QPushButton>(form->TimeTab, "startStopButton")->click();
}

TEST_F(CurveViewTest, TheCursorReadsTheNearestSampleAndLeavesNoTrace) {
  ShowTimePage();
  ChannelBox(form->TimeTab, 2)->click();  // Ch3 is not drawn
  Record(10);                             // 0 to 2.25 s, 54 pixels per second
  DiagramCursor& cursor = *form->TimeTab->Cursor();
  const QImage kept = Diagram().Image().copy();

  struct {
    int column;
    int index;
    const char* time;
  } positions[] = {
      {10, 0, "t = 0.000 s"},   // left of the plot area: the first sample
      {60, 0, "t = 0.000 s"},   //
      {118, 4, "t = 1.000 s"},  // 1.07 s: nearer to 1.000 than to 1.250
      {124, 5, "t = 1.250 s"},  // 1.19 s
      {600, 9, "t = 2.250 s"},  // past the end: the last sample
  };
  for (const auto& p : positions) {
    SCOPED_TRACE(p.column);
    QTest::mouseMove(&Diagram(), QPoint(p.column, 200));
    ASSERT_EQ(cursor.Index(), p.index);
    const QStringList texts = ReadoutTexts(cursor);
    ASSERT_EQ(texts.size(), 8);  // the time and the seven channels drawn
    EXPECT_EQ(texts[0], p.time);
    EXPECT_EQ(texts[2].left(4), "Ch2 ");
    EXPECT_EQ(texts[3].left(4), "Ch4 ");  // Ch3 is left out
    EXPECT_EQ(texts[5], "Ch6 = 2.500 V");
    EXPECT_EQ(texts[7], "Ch8 = 4.095 V");
    // The box stands in the top margin, on the far side of the line.
    EXPECT_LE(cursor.Box().bottom(), 30);
    const int line = Diagram().MapX(static_cast<double>(form->Time().Samples().Times().At(p.index)) / 1000.0);
    EXPECT_TRUE(line < cursor.Box().left() || line > cursor.Box().right());
  }
  EXPECT_EQ(Diagram().Image(), kept);  // the cursor is no part of the picture kept
  EXPECT_NE(Diagram().ShownImage(), kept);

  // The arrow keys step sample by sample and stop at the ends.
  Diagram().setFocus();
  QTest::keyClick(&Diagram(), Qt::Key_Left);
  EXPECT_EQ(cursor.Index(), 8);
  QTest::keyClick(&Diagram(), Qt::Key_Right);
  QTest::keyClick(&Diagram(), Qt::Key_Right);
  EXPECT_EQ(cursor.Index(), 9);

  // Zoomed to 0.5 to 1 s, stepped past its right edge: the view goes along.
  Diagram().ShowXRange(0.5, 1.0);
  cursor.SetIndex(3);  // 0.75 s
  QTest::keyClick(&Diagram(), Qt::Key_Right);
  QTest::keyClick(&Diagram(), Qt::Key_Right);
  EXPECT_EQ(cursor.Index(), 5);
  EXPECT_EQ(Shown(), std::pair(0.75, 1.25));
  EXPECT_EQ(ReadoutTexts(cursor)[0], "t = 1.250 s");
  QTest::keyClick(&Diagram(), Qt::Key_Home);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&Diagram(), &leave);
  EXPECT_EQ(cursor.Index(), -1);
  EXPECT_EQ(Diagram().ShownImage(), kept);
  EXPECT_EQ(Diagram().grab().toImage().convertToFormat(QImage::Format_RGB32), kept);
}

// A step updates only what changed on the screen: it must end where showing the cursor anew does.
// The box never hides a curve.
TEST_F(CurveViewTest, ACursorStepLeavesTheScreenAsTheCursorShownAnewAndTheBoxHidesNoCurve) {
  ShowTimePage();
  ChannelBox(form->TimeTab, 4)->click();  // a readout of seven channels, with colours
  form->TimeTab->ChannelColoursAction()->trigger();
  Record(40);  // 0 to 9.75 s
  DiagramCursor& cursor = *form->TimeTab->Cursor();
  const auto screen = [this] {
    QCoreApplication::processEvents();
    const QRect at(Diagram().mapTo(form.get(), QPoint()), Diagram().size());
    return Diagram().screen()->grabWindow(form->winId(), at.x(), at.y(), at.width(), at.height()).toImage();
  };
  const std::pair<int, int> steps[] = {
      {20, 21},  // a digit of the time
      {21, 20},  //
      {3, 4},    // two digits
      {30, 5},   // the box goes over to the other side
      {5, 39},   // and back
  };
  for (const auto& [from, to] : steps) {
    SCOPED_TRACE(testing::Message() << from << " -> " << to);
    cursor.SetIndex(from);
    screen();
    cursor.SetIndex(to);
    const QImage stepped = screen();
    // The curves the box lies over show through it.
    const QImage& kept = Diagram().Image();
    const QRgb ground = ToQColor(Diagram().Color()).rgb(), grid = ToQColor(Diagram().ColorGrid()).rgb();
    int curvePixels = 0;
    for (int y = cursor.Box().top(); y <= cursor.Box().bottom(); ++y) {
      for (int x = cursor.Box().left(); x <= cursor.Box().right(); ++x) {
        if (kept.pixel(x, y) == ground || kept.pixel(x, y) == grid) continue;
        ++curvePixels;
        ASSERT_EQ(stepped.pixel(x, y), kept.pixel(x, y)) << x << "," << y;
      }
    }
    EXPECT_GT(curvePixels, 0);  // channel 8's 4.095 V, in the top margin
    cursor.Hide();
    screen();
    cursor.SetIndex(to);
    EXPECT_EQ(stepped, screen());
  }
}

TEST_F(CurveViewTest, ColoursPerChannelGiveEightColoursAndALegendAndAreKeptInTheSettings) {
  WriteSettings("[Morlu812]\nTimer1=40\n");
  ShowTimePage();
  Record(30);
  const QImage described = Diagram().Image().copy();
  QAction& colours = *form->TimeTab->ChannelColoursAction();
  EXPECT_TRUE(form->Saving->Time->Menu->actions().contains(&colours));
  EXPECT_FALSE(colours.isChecked());

  colours.trigger();
  QCoreApplication::processEvents();
  const QImage coloured = Diagram().Image().copy();
  // With the top margin, where channel 8's 4.095 V lie.
  const std::set<QRgb> plot = ColoursIn(coloured, QRect(61, 0, 539, 322));
  const std::set<QRgb> margin = ColoursIn(coloured, QRect(0, 323, 630, 49));
  for (TColor colour : DefaultChannelPens) {
    EXPECT_TRUE(plot.contains(FixedRgb(colour) & 0xFFFFFF)) << std::hex << colour;
    EXPECT_TRUE(std::ranges::any_of(margin, [&](QRgb p) { return Inks(p, FixedRgb(colour), 0x004000); }))
        << std::hex << colour;  // the legend
  }
  EXPECT_FALSE(plot.contains(0x00FF00));
  EXPECT_EQ(Diagram().Legend().size(), 8u);
  EXPECT_EQ(Diagram().Legend()[0].Text, "Ch1");
  ChannelBox(form->TimeTab, 2)->click();  // an unticked channel leaves the legend
  EXPECT_EQ(Diagram().Legend().size(), 7u);
  EXPECT_EQ(Diagram().Legend()[2].Text, "Ch4");
  ChannelBox(form->TimeTab, 2)->click();
  colours.trigger();  // off: exactly the described pixels
  QCoreApplication::processEvents();
  EXPECT_EQ(Diagram().Image(), described);
  colours.trigger();

  // Kept in a section of its own; the live view's key stays as it was.
  std::ifstream file(directory / "MORLU812.INI");
  const std::string settings((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(settings, "[Morlu812]\nTimer1=40\n\n[Ansicht]\nFarbenJeKanal=1\n");
  form.reset();
  ShowTimePage();
  EXPECT_TRUE(form->TimeTab->ChannelColoursShown());
  EXPECT_EQ(form->Readings().LivePace().Interval(), 40);
}

// A channel with a name and a unit reads in its unit, the volts beside, in the legend and the
// cursor; drawn alone, the Y axis is in its unit and the curve lies where it lay in volts.
TEST_F(CurveViewTest, AChannelsUnitIsReadInTheLegendTheCursorAndItsOwnAxis) {
  ShowTimePage();
  Record(10);
  const QImage inVolts = Diagram().Image().copy();
  ChannelUnitTable table;
  table[5] = {QStringLiteral("Vorlauf"), QString::fromUtf8("°C"), 40.0, -20.0};  // 2.5 V: 80 °C
  form->Channels().SetUnits(table);
  form->TimeTab->ChannelColoursAction()->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Diagram().Legend()[5].Text, QString::fromUtf8("Vorlauf in °C"));
  EXPECT_EQ(Diagram().Legend()[6].Text, "Ch7");
  // The longer name leaves the X caption ("t in s", centred under the plot area) clear.
  const TDiagramScale& scale = Diagram().Scale();
  const int middle = scale.PlotLeft + scale.PlotWidth / 2, row = scale.PlotTop + scale.PlotHeight + 24;
  const std::set<QRgb> caption = ColoursIn(Diagram().Image(), QRect(middle - 16, row, 32, 12));
  for (int channel = 0; channel < ChannelCount - 1; ++channel)  // Ch8's white is the caption's ink too
    EXPECT_FALSE(std::ranges::any_of(caption, [&](QRgb p) {
      return Inks(p, FixedRgb(DefaultChannelPens[channel]), 0x004000);
    })) << channel;

  DiagramCursor& cursor = *form->TimeTab->Cursor();
  QTest::mouseMove(&Diagram(), QPoint(118, 200));
  const QStringList texts = ReadoutTexts(cursor);
  ASSERT_EQ(texts.size(), 9);
  EXPECT_EQ(texts[6], QString::fromUtf8("Vorlauf = 80.00 °C (2.500 V)"));
  EXPECT_EQ(texts[8], "Ch8 = 4.095 V");
  form->TimeTab->ChannelColoursAction()->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Diagram().Image(), inVolts) << "the axis stays in volts while other channels are drawn";

  // Channel 6 alone: the axis reads -20 to 140 °C, where 0 to 4 V stood, and the curve stays.
  for (int channel = 0; channel < ChannelCount; ++channel)
    if (channel != 5) ChannelBox(form->TimeTab, channel)->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->TimeTab->UnitAxisChannel(), 6);
  EXPECT_EQ(Diagram().Ymin(), -20);
  EXPECT_EQ(Diagram().Ymax(), 140);
  EXPECT_EQ(Diagram().CaptionY(), QString::fromUtf8("Vorlauf in °C"));
  EXPECT_EQ(Diagram().MapY(80.0), Diagram().MapY(-20.0 + 40.0 * 2.5));
  QTest::mouseMove(&Diagram(), QPoint(118, 200));
  ASSERT_EQ(cursor.Texts().size(), 2u);
  // Ends between round numbers (-1.25 and 8.75 bar) widen to them, so that no label reads -1 at -1.25.
  table[5] = {QStringLiteral("Druck"), QStringLiteral("bar"), 2.5, -1.25};
  form->Channels().SetUnits(table);
  EXPECT_EQ(std::make_tuple(Diagram().Ymin(), Diagram().Ymax(), Diagram().Ydiv()),
            std::make_tuple(-2.0, 9.0, 1.0));
  // Another channel ticked: volts again, as described.
  ChannelBox(form->TimeTab, 0)->click();
  EXPECT_EQ(form->TimeTab->UnitAxisChannel(), 0);
  EXPECT_EQ(Diagram().Ymin(), 0);
  EXPECT_EQ(Diagram().Ymax(), 4);
  EXPECT_EQ(Diagram().CaptionY(), "U in V");
}

// The axis of a channel with a unit: 0 to 4 V converted, widened to round numbers where its ends
// fall between them.
TEST(UnitAxis, TheDescribedAxisInTheUnitWithRoundSteps) {
  const struct {
    const char* unit;
    double factor, offset;
    UnitAxisRange axis;
  } cases[] = {
      {"", 1, 0, {0, 4, 0}},                 // volts: the diagram's own step
      {"°C", 100, 0, {0, 400, 50}},          // 40 is no round step
      {"°C", 40, -20, {-20, 140, 20}},       // the ends lie on the round step
      {"bar", 2.5, -1.25, {-2, 9, 1}},       // they do not: widened
      {"bar", -2.5, 10, {0, 10, 1}},         // falling: the lower end first
      {"mA", 0.001, 0, {0, 0.004, 0.0005}},  // small values, no rounding error at the ends
  };
  for (const auto& c : cases) {
    ChannelUnitTable table;
    table[2] = {QStringLiteral("K"), QString::fromUtf8(c.unit), c.factor, c.offset};
    const UnitAxisRange axis = UnitAxis(ChannelTable(table).Numbered(3));
    EXPECT_DOUBLE_EQ(axis.Low, c.axis.Low) << c.factor;
    EXPECT_DOUBLE_EQ(axis.High, c.axis.High) << c.factor;
    EXPECT_DOUBLE_EQ(axis.Step, c.axis.Step) << c.factor;
  }
}

// Ch7 alone, 1 V with 20 mV of noise, lies on three rows of the 0 to 4 V axis. F fits the Y axis
// to it, Ctrl++ / Ctrl+- and Ctrl with the wheel zoom, Shift+Up / Down move a step; the curve is cut
// to the plot area; Home gives back the described pixels, the time axis's zoom included.
TEST_F(CurveViewTest, TheYAxisZoomsMovesAndFitsAndHomeGivesBackTheDescribedPixels) {
  ShowTimePage();
  for (int channel = 0; channel < ChannelCount; ++channel)
    if (channel != 6) ChannelBox(form->TimeTab, channel)->click();
  Record(30);
  const QImage described = Diagram().Image().copy();
  const Rows flat = RowsOf(Diagram(), 0x00FF00);
  ASSERT_GE(flat.top, 0);
  EXPECT_LE(flat.bottom - flat.top, 4);
  const auto span = [this] { return Diagram().ShownYmax() - Diagram().ShownYmin(); };

  Diagram().setFocus();
  QTest::keyClick(&Diagram(), Qt::Key_F);
  ASSERT_TRUE(Diagram().YZoomed());
  EXPECT_EQ(Diagram().Ymin(), 0) << "the described axis stays as written";
  EXPECT_EQ(Diagram().Ymax(), 4);
  EXPECT_GE(Diagram().ShownYmin(), 0.95);
  EXPECT_LE(Diagram().ShownYmax(), 1.05);
  const Rows fitted = RowsOf(Diagram(), 0x00FF00);
  EXPECT_GT(fitted.bottom - fitted.top, Diagram().Scale().PlotHeight / 2) << "the noise fills the height";
  EXPECT_FALSE(fitted.inMargins);
  const double fit = span();

  QTest::keyClick(&Diagram(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_LT(span(), fit * 0.75);
  EXPECT_FALSE(RowsOf(Diagram(), 0x00FF00).inMargins) << "cut to the plot area";
  EXPECT_FALSE(Diagram().XZoomed()) << "the time axis stays";
  QTest::keyClick(&Diagram(), Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(&Diagram(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_GT(span(), fit * 1.5);
  const double low = Diagram().ShownYmin(), step = Diagram().Scale().ScaleYstep;
  QTest::keyClick(&Diagram(), Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_NEAR(Diagram().ShownYmin(), low + step, 1e-12);
  QTest::keyClick(&Diagram(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_NEAR(Diagram().ShownYmin(), low, 1e-12);

  // Ctrl with the wheel over 1 V: closer about it, which stays near its row; the time axis stays.
  const double wide = span();
  const int row = Diagram().MapY(1.0);
  CtrlWheel(Diagram(), row, 1);
  EXPECT_LT(span(), wide * 0.75);
  EXPECT_NEAR(Diagram().MapY(1.0), row, Diagram().Scale().PlotHeight / 8);
  EXPECT_FALSE(Diagram().XZoomed());

  // A double click fits again; with the time axis zoomed too, Home gives back both.
  QTest::mouseDClick(&Diagram(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
  EXPECT_DOUBLE_EQ(span(), fit);
  Wheel(300, 1);
  ASSERT_TRUE(Diagram().XZoomed());
  QTest::keyClick(&Diagram(), Qt::Key_Home);
  EXPECT_FALSE(Diagram().XZoomed());
  EXPECT_FALSE(Diagram().YZoomed());
  EXPECT_EQ(Diagram().Image(), described);
  QTest::keyClick(&Diagram(), Qt::Key_F);
  form->TimeTab->WholeRecordingAction()->trigger();  // "Ganze Aufzeichnung"
  EXPECT_EQ(Diagram().Image(), described);

  // The menu gives the keys.
  QStringList keys;
  for (const QAction* action : form->Saving->Time->Menu->actions())
    keys << action->shortcut().toString(QKeySequence::PortableText);
  for (const char* key : {"Home", "F", "Ctrl++", "Ctrl+-", "Shift+Up", "Shift+Down"})
    EXPECT_TRUE(keys.contains(QLatin1String(key))) << key << " in " << keys.join(' ').toStdString();
}

// Zoomed, a value beyond the shown Y range has no ring in the margins, where its curve is cut off:
// it stood on the time axis's labels.
TEST_F(CurveViewTest, ACursorRingBeyondAZoomedYAxisStaysOutOfTheMargins) {
  ShowTimePage();
  for (int channel = 0; channel < ChannelCount; ++channel)
    if (channel != 6) ChannelBox(form->TimeTab, channel)->click();
  Record(30);
  const double volts = CountsToVolts(form->Time().ValuesAt(10)[6]);
  Diagram().ShowYRange(volts + 0.02, volts + 0.22, 0.02);  // a tenth of the height below the plot area
  DiagramCursor& cursor = *form->TimeTab->Cursor();
  cursor.SetIndex(10);
  QCoreApplication::processEvents();
  const QImage kept = Diagram().Image(), shown = Diagram().ShownImage();
  ASSERT_EQ(shown.size(), kept.size());
  const TDiagramScale& s = Diagram().Scale();
  const QRect plot(s.PlotLeft, s.PlotTop, s.PlotWidth + 1, s.PlotHeight + 1);
  for (int y = 0; y < kept.height(); ++y)
    for (int x = 0; x < kept.width(); ++x) {
      if (plot.contains(x, y) || cursor.Box().contains(x, y)) continue;
      ASSERT_EQ(shown.pixel(x, y), kept.pixel(x, y)) << x << "," << y;
    }
}

// A recording drawn sample by sample on a zoomed Y axis lands where the repaint draws it; a channel
// in °C drawn alone fits to its 0 to 300 °C on an axis of -50 to 350 °C, and its axis comes back at
// Home.
TEST_F(CurveViewTest, ARecordingDrawnWhileTheYAxisIsZoomedLandsOnItsRows) {
  ShowTimePage();
  ChannelUnitTable table;
  table[0] = {QStringLiteral("Vorlauf"), QString::fromUtf8("°C"), 100.0, -50.0};  // 0.5 to 3.5 V
  form->Channels().SetUnits(table);
  for (int channel = 1; channel < ChannelCount; ++channel) ChannelBox(form->TimeTab, channel)->click();
  ASSERT_EQ(form->TimeTab->UnitAxisChannel(), 1);
  EXPECT_EQ(Diagram().Ymin(), -50);
  EXPECT_EQ(Diagram().Ymax(), 350);
  Record(30);  // 7.5 s of the 5-s sine
  Diagram().setFocus();
  QTest::keyClick(&Diagram(), Qt::Key_F);
  EXPECT_GE(Diagram().ShownYmin(), -10);
  EXPECT_LE(Diagram().ShownYmin(), 0);
  EXPECT_GE(Diagram().ShownYmax(), 300);
  EXPECT_LE(Diagram().ShownYmax(), 310);
  // Zoomed into the top of the sine: a new recording, drawn tick by tick.
  QTest::keyClick(&Diagram(), Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(&Diagram(), Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(&Diagram(), Qt::Key_Up, Qt::ShiftModifier);
  ASSERT_TRUE(Diagram().YZoomed());
  Child<QPushButton>(form->TimeTab, "startStopButton")->click();
  QCoreApplication::processEvents();  // the cleared diagram's repaint
  EXPECT_TRUE(Diagram().YZoomed()) << "Start keeps the Y axis the user chose";
  for (int i = 0; i < 30; ++i) {
    now += 250ms;
    Fire(&form->Readings().TimePace());
  }
  const QImage live = Diagram().Image().copy();
  const Rows drawn = RowsOf(Diagram(), 0x00FF00);
  EXPECT_GE(drawn.top, 0);
  EXPECT_FALSE(drawn.inMargins);
  Diagram().Repaint();
  EXPECT_EQ(live, Diagram().Image()) << "each step where the repaint puts it";
  Child<QPushButton>(form->TimeTab, "startStopButton")->click();

  QTest::keyClick(&Diagram(), Qt::Key_Home);
  EXPECT_FALSE(Diagram().YZoomed());
  EXPECT_EQ(Diagram().ShownYmin(), -50);
  EXPECT_EQ(Diagram().ShownYmax(), 350);

  // Another channel ticked: volts, as described, whatever was zoomed in °C.
  QTest::keyClick(&Diagram(), Qt::Key_F);
  ChannelBox(form->TimeTab, 1)->click();
  EXPECT_FALSE(Diagram().YZoomed());
  EXPECT_EQ(Diagram().CaptionY(), "U in V");
}

// The XY diagram: F fits both axes to the points, 1.5 to 2.45 V on each, the Y keys work as on the
// time page, the curve is cut to the plot area, and Home or another channel gives back the
// described pixels.
TEST_F(CurveViewTest, TheXyAxesFitThePointsAndHomeGivesBackTheDescribedPixels) {
  CreateForm();
  form->show();
  form->Pages->setCurrentIndex(2);
  QCoreApplication::processEvents();
  TDiagram& diagram = *form->XyTab->Diagram();
  ASSERT_EQ(diagram.size(), QSize(630, 372));
  XyRecording& recording = form->Xy();
  recording.Start();
  for (int k = 0; k <= 40; ++k) {
    const double phase = 2 * M_PI * k / 40;
    recording.Take(TChannelValues{static_cast<int>(1975 + 475 * std::cos(phase)),
                                  static_cast<int>(1975 + 475 * std::sin(phase))});
  }
  recording.Stop();
  diagram.Repaint();
  const QImage described = diagram.Image().copy();
  const Rows small = RowsOf(diagram, 0x00FF00);
  ASSERT_GE(small.top, 0);
  EXPECT_LT(small.bottom - small.top, diagram.Scale().PlotHeight / 3);

  diagram.setFocus();
  QTest::keyClick(&diagram, Qt::Key_F);
  EXPECT_TRUE(diagram.XZoomed());
  EXPECT_TRUE(diagram.YZoomed());
  for (auto [min, max] : {std::pair{diagram.ShownXmin(), diagram.ShownXmax()},
                          std::pair{diagram.ShownYmin(), diagram.ShownYmax()}}) {
    EXPECT_GE(min, 1.2);
    EXPECT_LE(min, 1.5);
    EXPECT_GE(max, 2.45);
    EXPECT_LE(max, 2.8);
  }
  const Rows fitted = RowsOf(diagram, 0x00FF00);
  EXPECT_GT(fitted.bottom - fitted.top, diagram.Scale().PlotHeight * 2 / 3);
  QTest::keyClick(&diagram, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_FALSE(RowsOf(diagram, 0x00FF00).inMargins);
  const double low = diagram.ShownYmin();
  QTest::keyClick(&diagram, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_LT(diagram.ShownYmin(), low);
  CtrlWheel(diagram, 150, -1);
  EXPECT_TRUE(diagram.YZoomed());

  QTest::keyClick(&diagram, Qt::Key_Home);
  EXPECT_EQ(diagram.Image(), described);
  QTest::mouseDClick(&diagram, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
  EXPECT_TRUE(diagram.YZoomed());
  // Another channel on Y and back: the described axes.
  recording.SetChannelY(2);
  recording.SetChannelY(1);
  EXPECT_FALSE(diagram.XZoomed());
  EXPECT_FALSE(diagram.YZoomed());
  diagram.Repaint();
  EXPECT_EQ(diagram.Image(), described);
}

TEST_F(CurveViewTest, TheXyCursorReadsTheNearestPointAndItsNumber) {
  CreateForm();
  form->show();
  form->Pages->setCurrentIndex(2);
  XyRecording& recording = form->Xy();
  recording.Start();
  for (TChannelValues values :
       {TChannelValues{1000, 2000}, TChannelValues{3000, 500}, TChannelValues{4095, 4095}})
    recording.Take(values);
  recording.Stop();
  QCoreApplication::processEvents();
  TDiagram& diagram = *form->XyTab->Diagram();
  DiagramCursor& cursor = *form->XyTab->Cursor();

  struct {
    QPoint near;
    QStringList texts;
  } points[] = {
      {{diagram.MapX(1.0) + 3, diagram.MapY(2.0) - 2}, {"Punkt 1", "X = 1.000 V", "Y = 2.000 V"}},
      {{diagram.MapX(3.1), diagram.MapY(0.4)}, {"Punkt 2", "X = 3.000 V", "Y = 0.500 V"}},
      // Drawn at 4.094 V like the curve, read at the value recorded.
      {{629, 0}, {"Punkt 3", "X = 4.095 V", "Y = 4.095 V"}},
  };
  for (const auto& p : points) {
    QTest::mouseMove(&diagram, p.near);
    EXPECT_EQ(ReadoutTexts(cursor), p.texts);
  }
  diagram.setFocus();
  QTest::keyClick(&diagram, Qt::Key_Left);
  EXPECT_EQ(ReadoutTexts(cursor)[0], "Punkt 2");
}

}  // namespace
