#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <set>

#include "AnalogMeter.h"
#include "AtomAnimator.h"
#include "CachedProgressBar.h"
#include "Diagram.h"
#include "MainWindowFixture.h"
#include "ReadingPace.h"

namespace {

using namespace std::chrono_literals;

// Channel index + 1's meter and bar on the overview page, as a user's tool finds them.
const AnalogMeter* Meter(const MainWindow& form, int index) {
  return Child<AnalogMeter>(form.OverviewTab,
                            QStringLiteral("meter%1").arg(index + 1).toLatin1().constData());
}
const QProgressBar* Bar(const MainWindow& form, int index) {
  return Child<QProgressBar>(form.OverviewTab, QStringLiteral("bar%1").arg(index + 1).toLatin1().constData());
}

std::vector<int> MeterValues(const MainWindow& form) {
  std::vector<int> values;
  for (int channel = 0; channel < ChannelCount; ++channel) values.push_back(Meter(form, channel)->Value());
  return values;
}

std::vector<int> BarValues(const MainWindow& form) {
  std::vector<int> values;
  for (int channel = 0; channel < ChannelCount; ++channel) values.push_back(Bar(form, channel)->value());
  return values;
}

// What the box's converter holds at the current clock time.
std::vector<int> BoxReadings(BoxLink& link) {
  const TChannelValues values = link.ReadChannels().ValueOr({});
  return {values.begin(), values.end()};
}

const std::vector<int> kZeros(8, 0);

TEST_F(MainWindowTest, CreationDownloadsLoadsSettingsAndShowsTheOverview) {
  WriteFirmware(100);
  box->Attach();
  MainWindow& form = CreateForm();
  // StartBoxAndPages: the firmware goes in with the 8051 held in reset, then the settings value applies.
  const auto& log = box->RequestLog();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], (SimulatedBox::Request{Kind::WriteByte, CpuResetRegister, 1, {1}, true}));
  EXPECT_EQ(log[1].kind, Kind::Download);
  EXPECT_EQ(log[1].length, 100u);
  EXPECT_EQ(log[2], (SimulatedBox::Request{Kind::WriteByte, CpuResetRegister, 1, {0}, true}));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form.Readings().LivePace().Interval(), 20);
  EXPECT_TRUE(form.Readings().LivePace().IsTicking());
  EXPECT_TRUE(form.Readings().PresencePace().IsTicking());
  EXPECT_EQ(form.Readings().PresencePace().Interval(), 1000);

  EXPECT_EQ(form.windowTitle(), "Morlu 8/12 USB");
  EXPECT_EQ(form.Pages->currentIndex(), 0);
  EXPECT_EQ(form.Pages->tabText(0), QString::fromUtf8("&Übersicht"));
  EXPECT_EQ(form.Pages->tabText(1), "&Zeit-Diagramm");
  EXPECT_EQ(form.Pages->tabText(2), "&XY-Diagramm");
  EXPECT_EQ(form.StatusText(), "");
  EXPECT_TRUE(form.StatusLine->isSizeGripEnabled());
  EXPECT_FALSE(Child<TAtomAnimator>(form.OverviewTab, "atom")->Animate());
  EXPECT_EQ(Child<TAtomAnimator>(form.OverviewTab, "atom")->size(), QSize(34, 24));
  form.show();
  EXPECT_EQ(form.OverviewTab->size(), QSize(630, 405));
  EXPECT_EQ(form.StatusLine->height(), 19);
  for (int channel = 0; channel < ChannelCount; ++channel) {
    const AnalogMeter* meter = Meter(form, channel);
    EXPECT_EQ(meter->objectName(), QStringLiteral("meter%1").arg(channel + 1));
    EXPECT_EQ(meter->geometry(), QRect(4, 4, 137, 105));
    EXPECT_EQ(meter->Caption(), QStringLiteral("CH%1 in Volt").arg(channel + 1));
    EXPECT_EQ(meter->Max(), 4095);
    EXPECT_EQ(Bar(form, channel)->maximum(), 4095);
    EXPECT_EQ(Bar(form, channel)->geometry(), QRect(4, 112, 137, 13));
  }
  EXPECT_EQ(Child<QFrame>(form.OverviewTab, "channelPanel5")->objectName(), "channelPanel5");
  EXPECT_EQ(Child<QFrame>(form.OverviewTab, "channelPanel5")->geometry(), QRect(8, 168, 145, 129));
}

TEST_F(MainWindowTest, MissingFirmwareIsReportedOnceAndCreationGoesOn) {
  box->Attach();
  MainWindow& form = CreateForm();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Max186_a.bin nicht gefunden");
  EXPECT_EQ(form.Readings().LivePace().Interval(), 20);
  EXPECT_EQ(Downloads(), 1);  // the empty image, between the two reset writes
  form.Readings().CheckPresence();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(Downloads(), 2);
}

TEST_F(MainWindowTest, StartWithoutABoxShowsNoDeviceAndStandsStill) {
  MainWindow& form = CreateForm();
  form.Readings().CheckPresence();
  EXPECT_EQ(form.StatusText(), "No Device");
  EXPECT_EQ(form.StatusLine->accessibleName(), "No Device");
  EXPECT_FALSE(form.BoxPresent());
  EXPECT_FALSE(Child<TAtomAnimator>(form.OverviewTab, "atom")->Animate());
  form.Readings().ReadLive();
  EXPECT_EQ(MeterValues(form), kZeros);
  EXPECT_EQ(BarValues(form), kZeros);
}

TEST_F(MainWindowTest, ArrivingBoxGetsFirmwareAndTheMetersFollowIt) {
  MainWindow& form = CreateForm();
  form.Readings().CheckPresence();
  box->Attach();
  box->ClearRequestLog();
  form.Readings().CheckPresence();
  EXPECT_EQ(Downloads(), 1);
  EXPECT_EQ(form.StatusText(), "OK");
  EXPECT_TRUE(Child<TAtomAnimator>(form.OverviewTab, "atom")->Animate());

  now = 1250ms;  // the signals run from the release of the reset on
  form.Readings().ReadLive();
  std::vector<int> readings = BoxReadings(*link);
  EXPECT_NE(readings, kZeros);
  // Channel 7 carries noise that is fresh at every read: the meter shows the reading of its tick.
  EXPECT_NEAR(MeterValues(form)[6], 1000, 20);
  readings[6] = MeterValues(form)[6];
  EXPECT_EQ(MeterValues(form), readings);
  EXPECT_EQ(BarValues(form), readings);

  // Unplugged: "No Device", a still picture, and the meters keep their last readings.
  box->Detach();
  form.Readings().CheckPresence();
  EXPECT_EQ(form.StatusText(), "No Device");
  EXPECT_FALSE(Child<TAtomAnimator>(form.OverviewTab, "atom")->Animate());
  now = 2s;
  form.Readings().ReadLive();
  EXPECT_EQ(MeterValues(form), readings);
}

TEST_F(MainWindowTest, StatusShowsTheDriversErrorOnlyWhileTheBoxIsThere) {
  box->Attach();
  MainWindow& form = CreateForm();
  struct {
    std::int32_t error;
    bool attached;
    const char* status;
  } cases[] = {
      {5, true, "Last Error: 5"}, {-3, true, "Last Error: -3"}, {0, true, "OK"}, {5, false, "No Device"}};
  for (const auto& c : cases) {
    box->SetLastError(c.error);
    if (c.attached != box->Attached()) c.attached ? box->Attach() : box->Detach();
    form.Readings().CheckPresence();
    EXPECT_EQ(form.StatusText(), c.status) << c.error << " " << c.attached;
  }
}

TEST_F(MainWindowTest, LeavingTheOverviewStopsTheLiveViewAndComingBackResumesIt) {
  MainWindow& form = CreateForm();
  for (int page : {1, 0, 2, 0}) {
    form.Pages->setCurrentIndex(page);  // the user's switch raises PageSwitched
    EXPECT_EQ(form.Readings().LivePace().IsTicking(), page == 0) << page;
  }
}

TEST_F(MainWindowTest, LiveViewPeriodComesFromTheSettingsFile) {
  struct {
    const char* settings;  // nullptr: no file
    int interval;
    bool ticking;
  } cases[] = {
      {nullptr, 20, true},
      {"[Morlu812]\nTimer1=100\n", 100, true},
      {"[morlu812]\ntimer1 = 50ms\n", 50, true},
      {"[Other]\nTimer1=100\n", 20, true},
      {"[Morlu812]\nTimer1=0\n", 0, false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(directory / "MORLU812.INI");
    if (c.settings) WriteSettings(c.settings);
    MainWindow& form = CreateForm();
    EXPECT_EQ(form.Readings().LivePace().Interval(), c.interval) << (c.settings ? c.settings : "no file");
    EXPECT_EQ(form.Readings().LivePace().IsTicking(), c.ticking) << (c.settings ? c.settings : "no file");
    // A period of 0 stays silent through page switches too.
    form.Pages->setCurrentIndex(1);
    form.Pages->setCurrentIndex(0);
    EXPECT_EQ(form.Readings().LivePace().IsTicking(), c.ticking);
  }
}

TEST(AtomAnimator, FiveFramesOfItsSizeThatDiffer) {
  TAtomAnimator atom;
  for (int i = 0; i < TAtomAnimator::FrameCount; ++i) {
    EXPECT_EQ(atom.FrameImage(i).size(), QSize(34, 24));
    EXPECT_NE(atom.FrameImage(i), atom.FrameImage((i + 1) % TAtomAnimator::FrameCount));
  }
}

TEST(AtomAnimator, DrawnAtTheScreensResolutionNotDoubled) {
  const QImage frame = TAtomAnimator::DrawFrame(0, 2);
  ASSERT_EQ(frame.size(), QSize(68, 48));
  EXPECT_EQ(frame.deviceIndependentSize(), QSizeF(34, 24));
  // A doubled picture is made of uniform 2 x 2 blocks; the orbits' antialiased edges are finer.
  int finerBlocks = 0;
  for (int y = 0; y < frame.height(); y += 2)
    for (int x = 0; x < frame.width(); x += 2) {
      const QRgb p = frame.pixel(x, y);
      if (frame.pixel(x + 1, y) != p || frame.pixel(x, y + 1) != p || frame.pixel(x + 1, y + 1) != p)
        ++finerBlocks;
    }
  EXPECT_GT(finerBlocks, 50);
}

// On the real event loop with the real clock: within about a second the box is seen and the
// meters move with the signals.
TEST(MainWindowEventLoop, MetersMoveWithTheSimulatedBox) {
  RealTimeBox realTime;
  MainWindow form(realTime.link);
  form.show();
  std::set<int> seen;
  QElapsedTimer elapsed;
  elapsed.start();
  QEventLoop loop;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    seen.insert(Meter(form, 0)->Value());
    if (elapsed.elapsed() > 1600) loop.quit();
  });
  sampler.start(50);
  loop.exec();
  EXPECT_TRUE(form.BoxPresent());
  EXPECT_EQ(form.StatusText(), "OK");
  EXPECT_GE(seen.size(), 4u);  // the sine of channel 1 moves the needle from tick to tick
}

// Shrunk by the user as far as it goes, the window still gives every page its designed area.
TEST_F(MainWindowTest, WindowNeverGetsSmallerThanItsPages) {
  MainWindow& form = CreateForm();
  form.show();
  form.resize(100, 80);
  QCoreApplication::processEvents();
  for (int page = 0; page < form.Pages->count(); ++page) {
    form.Pages->setCurrentIndex(page);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Pages->currentWidget()->size(), QSize(630, 405)) << "page " << page;
  }
  form.resize(900, 700);  // larger is fine
  QCoreApplication::processEvents();
  EXPECT_GT(form.Pages->currentWidget()->width(), 630);
}

// Larger than designed, the overview's meters and bars take the room the window gives them;
// back at the designed size they stand at their designed places again.
TEST_F(MainWindowTest, OverviewGrowsWithTheWindowAndIsAsDesignedAtItsSize) {
  MainWindow& form = CreateForm();
  form.show();
  const QSize designedWindow = form.size();
  form.resize(1900, 1000);
  QCoreApplication::processEvents();
  const QWidget* page = form.OverviewTab;
  ASSERT_GT(page->width(), 1800);
  const auto onPage = [page](const QWidget* widget) {
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
  };
  QRect meters, bars;
  for (int channel = 0; channel < ChannelCount; ++channel) {
    const QRect meter = onPage(Meter(form, channel));
    // About the designed proportions, so that the dial stays a quarter circle inside the meter.
    EXPECT_NEAR(double(meter.width()) / meter.height(), 137.0 / 105, 0.05) << channel;
    meters |= meter;
    bars |= onPage(Bar(form, channel));
  }
  EXPECT_GT(meters.right(), page->width() - 40);
  EXPECT_GT(bars.bottom(), page->height() - 60);
  EXPECT_GT(Meter(form, 0)->width(), 3 * 137 - 20);
  EXPECT_GT(Meter(form, 0)->TextScale(), 2.5) << "its texts grow with it";
  EXPECT_GT(Bar(form, 7)->width(), 3 * 137 - 20);
  // No panel reaches into another.
  for (int a = 0; a < ChannelCount; ++a)
    for (int b = a + 1; b < ChannelCount; ++b)
      EXPECT_FALSE(onPage(Meter(form, a)).intersects(onPage(Meter(form, b)))) << a << " " << b;

  form.resize(designedWindow);
  QCoreApplication::processEvents();
  EXPECT_EQ(page->size(), QSize(630, 405));
  EXPECT_EQ(Child<QWidget>(form.OverviewTab, "inputsBox")->geometry(), QRect(4, 88, 621, 317));
  const int panelLeft[] = {8, 156, 320, 468};
  for (int channel = 0; channel < ChannelCount; ++channel) {
    const QWidget* panel = Meter(form, channel)->parentWidget();
    EXPECT_EQ(panel->geometry(), QRect(panelLeft[channel % 4], channel < 4 ? 20 : 168, 145, 129)) << channel;
    EXPECT_EQ(Meter(form, channel)->geometry(), QRect(4, 4, 137, 105));
    EXPECT_EQ(Meter(form, channel)->TextScale(), 1);
    EXPECT_EQ(Bar(form, channel)->geometry(), QRect(4, 112, 137, 13));
  }
}

// Enter on the real event loop, typed where the keyboard focus is, as a user types it.
class EnterKeyTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    box->Attach();
    CreateForm().show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // "page/control": a control of one page, by their object names.
  template <class Widget>
  Widget* Find(const char* path) const {
    const QStringList names = QString::fromLatin1(path).split(QLatin1Char('/'));
    auto* page = form->findChild<QWidget*>(names[0]);
    auto* widget = page ? page->findChild<Widget*>(names[1]) : nullptr;
    EXPECT_NE(widget, nullptr) << path;
    return widget;
  }

  static void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
  }

  static bool Recording(const QPushButton* button) { return button->text() == "&Stop"; }
};

TEST_F(EnterKeyTest, ClicksTheShownPagesStartStopButtonWhereverTheFocusIs) {
  struct Case {
    const char* name;
    Qt::Key page;       // typed with Alt: the tab's mnemonic
    const char* focus;  // the control then given the focus; null: where the page switch left it
    const char* button;
  };
  const Case cases[] = {
      {"time page chosen with Alt+Z", Qt::Key_Z, nullptr, "timePage/startStopButton"},
      {"XY page chosen with Alt+X", Qt::Key_X, nullptr, "xyPage/startStopButton"},
      {"check box", Qt::Key_Z, "timePage/channelBox3", "timePage/startStopButton"},
      {"closed duration list", Qt::Key_Z, "timePage/durationList", "timePage/startStopButton"},
      {"the button itself", Qt::Key_Z, "timePage/startStopButton", "timePage/startStopButton"},
      {"track bar", Qt::Key_X, "xyPage/yChannelSlider", "xyPage/startStopButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.page, Qt::AltModifier);
    if (c.focus) Find<QWidget>(c.focus)->setFocus();
    auto* button = Find<QPushButton>(c.button);
    ASSERT_FALSE(Recording(button));
    Type(Qt::Key_Return);
    EXPECT_TRUE(Recording(button));
    Type(Qt::Key_Enter, Qt::KeypadModifier);  // the keypad's Enter alike: the recording stops
    EXPECT_FALSE(Recording(button));
  }
}

TEST_F(EnterKeyTest, DoesNothingOnTheOverview) {
  form->Pages->tabBar()->setFocus();
  Type(Qt::Key_Return);
  EXPECT_FALSE(Recording(Find<QPushButton>("timePage/startStopButton")));
  EXPECT_FALSE(Recording(Find<QPushButton>("xyPage/startStopButton")));
}

TEST_F(EnterKeyTest, ClicksAnotherPushButtonThatHasTheFocus) {
  Type(Qt::Key_Z, Qt::AltModifier);
  auto* other = new QPushButton(QStringLiteral("Other"), Find<QFrame>("timePage/toolPanel"));
  other->setGeometry(300, 4, 60, 25);
  other->show();
  other->setFocus();
  QSignalSpy clicks(other, &QPushButton::clicked);
  Type(Qt::Key_Return);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_FALSE(Recording(Find<QPushButton>("timePage/startStopButton")));
}

// Choosing a row with Enter in the open list is the user's choice of duration, and nothing more;
// the next Enter starts a recording of that duration.
TEST_F(EnterKeyTest, InAnOpenListOnlyChoosesItsRow) {
  Type(Qt::Key_Z, Qt::AltModifier);
  auto* list = Find<QComboBox>("timePage/durationList");
  list->setFocus();
  list->showPopup();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->view()->window()));
  QTest::keyClick(list->view(), Qt::Key_Down);
  QTest::keyClick(list->view(), Qt::Key_Down);  // from "10 Sekunden" to "30 Sekunden"
  QTest::keyClick(list->view(), Qt::Key_Return);
  EXPECT_FALSE(list->view()->isVisible());
  EXPECT_EQ(list->currentIndex(), 5);
  EXPECT_EQ(form->TimeTab->Diagram()->Xmax(), 30);  // the duration handler ran
  EXPECT_EQ(form->TimeTab->Diagram()->Xdiv(), 2);
  auto* button = Find<QPushButton>("timePage/startStopButton");
  EXPECT_FALSE(Recording(button));

  Type(Qt::Key_Return);
  EXPECT_TRUE(Recording(button));
  EXPECT_EQ(form->Time().Duration(), 30000);
}

}  // namespace
