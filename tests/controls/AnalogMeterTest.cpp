#include <gtest/gtest.h>

#include <QWidget>
#include <functional>

#include "AnalogMeter.h"
#include "AnalogMeterGeometry.h"

namespace {

constexpr TColor kDial = clYellow;
constexpr TColor kBand = clAqua;
constexpr TColor kNeedle = clRed;

// The main window's meter, with fixed colours so that every pixel tells what covers it.
void MakeMainMeter(AnalogMeter& meter, TColor needle = kNeedle) {
  meter.resize(137, 105);
  meter.setBKColor(kDial);
  meter.setBBColor(kBand);
  meter.setNeedleColor(needle);
  meter.setMax(4095);
  meter.setScale(QStringLiteral("0;1;2;3;4"));
  meter.setCaption(QStringLiteral("CH1 in Volt"));
}

class MainMeter : public ::testing::Test {
 protected:
  MainMeter() { MakeMainMeter(meter); }

  TColor At(int x, int y) { return meter.Canvas()->Pixel(x, y); }
  TColor At(QPoint p) { return At(p.x(), p.y()); }

  int Count(TColor color, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < meter.Width(); ++x) n += At(x, y) == color;
    return n;
  }

  // Leaves a mark in the retained image that only a repaint removes.
  void Scribble() { meter.Canvas()->SetPixel(1, 1, clFuchsia); }
  bool Repainted() { return At(1, 1) != clFuchsia; }

  // The opaque cell of a text as the meter places it (centred, top at y).
  QRect Cell(QPoint at, const QString& text) {
    TCanvas probe;
    probe.SetTextAlign(TA_CENTER | TA_TOP);
    return probe.TextCell(at.x(), at.y(), text);
  }

  AnalogMeter meter;
  const AnalogMeterGeometry g = ComputeAnalogMeterGeometry(137, 105);
};

TEST_F(MainMeter, FaceShowsDialTicksLabelsNeedleBandAndReadout) {
  meter.setValue(2048);
  // Dial area and band split at BandTop.
  EXPECT_EQ(At(0, 0), kDial);
  EXPECT_EQ(At(136, 66), kDial);
  EXPECT_EQ(At(0, 67), kBand);
  EXPECT_EQ(At(136, 104), kBand);
  // Ticks are black from their first point; the excluded end point stays dial-coloured.
  EXPECT_EQ(At(19, 45), clBlack);   // major 0
  EXPECT_EQ(At(117, 45), clBlack);  // major 4
  EXPECT_EQ(At(27, 32), clBlack);   // minor 1, drawn outward-in
  EXPECT_EQ(At(29, 36), kDial);
  // Needle from the pivot up to (68, 13): hidden by the band, visible above it, end excluded.
  EXPECT_EQ(At(68, 66), kNeedle);
  EXPECT_EQ(At(68, 14), kNeedle);
  EXPECT_EQ(At(68, 13), kDial);
  EXPECT_EQ(At(68, 70), kBand);
  // Labels, caption and readout sit in opaque cells of their background colour.
  const QRect label0 = Cell({5, 31}, "0");
  EXPECT_EQ(At(label0.topLeft()), kDial);
  EXPECT_EQ(At(label0.bottomLeft()), kDial);
  const QRect caption = Cell({68, 47}, "CH1 in Volt");
  EXPECT_EQ(At(caption.left(), caption.top()), kDial);
  const QRect readout = Cell({68, 87}, "2048");
  EXPECT_EQ(At(readout.topLeft()), kBand);
  EXPECT_LT(Count(kBand, readout.top(), readout.bottom() + 1), meter.Width() * readout.height());
}

TEST_F(MainMeter, NeedleFollowsTheValue) {
  struct {
    int value;
    QPoint end;
  } cases[] = {{0, {11, 37}}, {2048, {68, 13}}, {4095, {125, 37}}};
  for (const auto& c : cases) {
    meter.setValue(c.value);
    // The pixel one step before the end toward the pivot carries the needle colour.
    const QPoint inward = c.end + QPoint(c.end.x() < 68 ? 1 : c.end.x() > 68 ? -1 : 0, 1);
    EXPECT_EQ(At(inward), kNeedle) << c.value;
  }
}

TEST_F(MainMeter, GuardsDecideWhichWritesAreTaken) {
  struct {
    const char* what;
    std::function<void(AnalogMeter&)> write;
    std::function<bool(const AnalogMeter&)> taken;
    bool expected;
  } cases[] = {
      {"Max 1", [](AnalogMeter& m) { m.setMax(1); }, [](const AnalogMeter& m) { return m.Max() == 1; },
       false},
      {"Max 0", [](AnalogMeter& m) { m.setMax(0); }, [](const AnalogMeter& m) { return m.Max() == 0; },
       false},
      {"Max -1", [](AnalogMeter& m) { m.setMax(-1); }, [](const AnalogMeter& m) { return m.Max() == -1; },
       false},
      {"Max 2", [](AnalogMeter& m) { m.setMax(2); }, [](const AnalogMeter& m) { return m.Max() == 2; }, true},
      {"Minor -1", [](AnalogMeter& m) { m.setMinor(-1); },
       [](const AnalogMeter& m) { return m.Minor() == -1; }, false},
      {"Minor 11", [](AnalogMeter& m) { m.setMinor(11); },
       [](const AnalogMeter& m) { return m.Minor() == 11; }, false},
      {"Minor 0", [](AnalogMeter& m) { m.setMinor(0); }, [](const AnalogMeter& m) { return m.Minor() == 0; },
       true},
      {"Minor 10", [](AnalogMeter& m) { m.setMinor(10); },
       [](const AnalogMeter& m) { return m.Minor() == 10; }, true},
      {"Scale 2 chars", [](AnalogMeter& m) { m.setScale("0;"); },
       [](const AnalogMeter& m) { return m.Scale() == "0;"; }, false},
      {"Scale 3 chars", [](AnalogMeter& m) { m.setScale("0;1"); },
       [](const AnalogMeter& m) { return m.Scale() == "0;1"; }, true},
      {"Caption empty", [](AnalogMeter& m) { m.setCaption(""); },
       [](const AnalogMeter& m) { return m.Caption().isEmpty(); }, true},
      {"Value -7", [](AnalogMeter& m) { m.setValue(-7); },
       [](const AnalogMeter& m) { return m.Value() == -7; }, true},
      {"Value 99999", [](AnalogMeter& m) { m.setValue(99999); },
       [](const AnalogMeter& m) { return m.Value() == 99999; }, true},
      {"TextScale 0.5", [](AnalogMeter& m) { m.setTextScale(0.5); },
       [](const AnalogMeter& m) { return m.TextScale() == 0.5; }, false},
      {"TextScale 3", [](AnalogMeter& m) { m.setTextScale(3); },
       [](const AnalogMeter& m) { return m.TextScale() == 3; }, true},
  };
  for (const auto& c : cases) {
    AnalogMeter m;
    m.setMax(4095);
    m.setScale("0;1;2;3;4");
    m.Canvas()->SetPixel(1, 1, clFuchsia);
    c.write(m);
    EXPECT_EQ(c.taken(m), c.expected) << c.what;
    EXPECT_EQ(m.Canvas()->Pixel(1, 1) != clFuchsia, c.expected) << c.what << ": repainted exactly when taken";
  }
}

// A meter three times its classic size with texts three times theirs: the readout stands three
// times as far below the band's top, in a font three times as high.
TEST(AnalogMeter, TextScaleGrowsTheTextsAndTheirDistances) {
  AnalogMeter meter;
  MakeMainMeter(meter);
  meter.resize(3 * 137, 3 * 105);
  meter.setTextScale(3);
  meter.setValue(2048);
  const AnalogMeterGeometry g = ComputeAnalogMeterGeometry(3 * 137, 3 * 105);
  TCanvas probe;
  probe.Font.Size = 24;
  probe.SetTextAlign(TA_CENTER | TA_TOP);
  const QRect cell = probe.TextCell(g.PivotX, g.BandTop + 60, QStringLiteral("2048"));
  // The readout's ink, all of what is not band in the band below the needle's reach.
  QRect ink;
  for (int y = g.BandTop; y < meter.Height(); ++y)
    for (int x = 0; x < meter.Width(); ++x)
      if (meter.Canvas()->Pixel(x, y) != kBand && meter.Canvas()->Pixel(x, y) != kNeedle)
        ink |= QRect(x, y, 1, 1);
  EXPECT_TRUE(cell.contains(ink)) << cell.top() << " " << ink.top() << " " << ink.bottom();
  EXPECT_GT(ink.height(), TCanvas().TextCell(0, 0, QStringLiteral("2048")).height());
}

TEST_F(MainMeter, UnchangedWritesDrawNothing) {
  meter.setValue(1000);
  Scribble();
  meter.setValue(1000);
  meter.setMax(4095);
  meter.setMinor(1);
  meter.setScale(QStringLiteral("0;1;2;3;4"));
  meter.setCaption(QStringLiteral("CH1 in Volt"));
  meter.setBKColor(kDial);
  meter.setBBColor(kBand);
  meter.setNeedleColor(kNeedle);
  EXPECT_FALSE(Repainted());
  meter.setValue(1001);
  EXPECT_TRUE(Repainted());
}

// A reading redraws only where the last needle lay and the band; after any run of readings,
// also with a needle swung past the scale, a colour change or a mark drawn from outside, the face
// is the one a new meter draws for the last reading.
TEST_F(MainMeter, FaceAfterReadingsIsTheFaceOfTheLastReading) {
  const auto faceOf = [](int value, TColor needle) {
    AnalogMeter fresh;
    MakeMainMeter(fresh, needle);
    fresh.setValue(value);
    return fresh.Image().copy();
  };
  const int values[] = {0, 4095, 2047, 2010, 1973, -100000, 3 * 4095 / 2, 6000, 17, 100000, 2222};
  for (const int value : values) {
    meter.setValue(value);
    ASSERT_EQ(meter.Image(), faceOf(value, kNeedle)) << value;
  }
  Scribble();
  meter.Canvas()->SetPixel(60, 90, clFuchsia);  // in the readout's band
  meter.setValue(2223);
  EXPECT_EQ(meter.Image(), faceOf(2223, kNeedle));
  meter.setNeedleColor(clGreen);
  meter.setValue(3000);
  EXPECT_EQ(meter.Image(), faceOf(3000, clGreen));
}

TEST_F(MainMeter, MinorZeroDrawsNoMinorTicks) {
  meter.setValue(-100000);  // needle hidden in the band
  meter.setMinor(0);
  EXPECT_EQ(At(27, 32), kDial);
  EXPECT_EQ(At(19, 45), clBlack);
}

TEST_F(MainMeter, ValueOfOneAndAHalfMaxHidesTheNeedleInTheBand) {
  meter.setMax(4094);
  meter.setValue(3 * 4094 / 2);  // 180 degrees: along the pivot's row
  EXPECT_EQ(Count(kNeedle, 0, meter.Height()), 0);
  const QRect readout = Cell({68, 87}, "6141");
  EXPECT_LT(Count(kBand, readout.top(), readout.bottom() + 1), meter.Width() * readout.height());
  meter.setValue(2047);
  EXPECT_GT(Count(kNeedle, 0, g.BandTop), 40);
}

TEST_F(MainMeter, EmptyScaleFieldLeavesItsTickUnlabelled) {
  meter.setValue(-100000);
  meter.setScale(QStringLiteral("0;;2;3;4"));
  const QRect label1 = Cell({34, 12}, "1");
  for (int y = label1.top(); y <= label1.bottom(); ++y)
    for (int x = label1.left(); x <= label1.right(); ++x) EXPECT_EQ(At(x, y), kDial) << x << "," << y;
}

TEST_F(MainMeter, ScaleWithoutSeparatorLabelsBothEndsWithTheWholeText) {
  meter.setValue(-100000);
  meter.setScale(QStringLiteral("abc"));
  for (const QPoint at : {DialPoint(g, 45, 1.1), DialPoint(g, 135, 1.1)}) {
    const QRect cell = Cell(at, "abc");
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) ink += At(x, y) != kDial;
    EXPECT_GT(ink, 10);
  }
  EXPECT_EQ(At(DialPoint(g, 90, 0.86)), kDial);    // no major tick in the middle
  EXPECT_EQ(At(DialPoint(g, 90, 0.92)), clBlack);  // the minor tick halfway
}

TEST(AnalogMeter, NewMeterHasItsInitialValues) {
  AnalogMeter meter;
  EXPECT_EQ(meter.Width(), 190);
  EXPECT_EQ(meter.Height(), 145);
  EXPECT_EQ(meter.BKColor(), clWindow);
  EXPECT_EQ(meter.BBColor(), clInactiveCaption);
  EXPECT_EQ(meter.NeedleColor(), clBlack);
  EXPECT_EQ(meter.Value(), 0);
  EXPECT_EQ(meter.Max(), 255);
  EXPECT_EQ(meter.Minor(), 1);
  EXPECT_EQ(meter.Scale(), "0;1;2;3;4;5");
  EXPECT_EQ(meter.Caption(), "Volt");
}

TEST(AnalogMeter, WideMeterIsAllDial) {
  AnalogMeter meter;
  meter.resize(264, 100);
  meter.setBKColor(kDial);
  meter.setBBColor(kBand);
  for (int x = 0; x < 264; x += 7) EXPECT_NE(meter.Canvas()->Pixel(x, 99), kBand);
}

TEST(AnalogMeter, WriteWithoutASurfaceIsDrawnAtTheFirstPaint) {
  QWidget window;
  AnalogMeter meter(&window);
  meter.resize(0, 0);
  meter.setBKColor(kDial);  // nothing to draw on: taken, not drawn
  EXPECT_EQ(meter.BKColor(), kDial);
  meter.resize(137, 105);
  const QImage onScreen = meter.grab().toImage();  // the first paint event draws the whole face
  EXPECT_EQ(onScreen.pixel(0, 0), ColorToRgb(kDial));
  EXPECT_EQ(meter.Canvas()->Pixel(0, 0), kDial);
}

}  // namespace
