#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <set>

#include "Diagram.h"
#include "MainWindowFixture.h"
#include "MeasurementsTable.h"
#include "QtPrinters.h"
#include "ReadingPace.h"
#include "StoreRows.h"
#include "TimeRecordText.h"

namespace {

using namespace std::chrono_literals;

// One time column and eight channel columns, separated by tabs. The copied text starts with this
// line even when there are no records.
const QString kHeader = QStringLiteral("t/s\tCh1/V\tCh2/V\tCh3/V\tCh4/V\tCh5/V\tCh6/V\tCh7/V\tCh8/V");
// The colour Curves() searches for. The comparison is exact, so a curve drawn in any other shade
// would not be found.
const QRgb kLime = qRgb(0, 255, 0);

// The form over an attached simulated box, its stopwatch on the test's clock: the box's time in
// ms from a chosen start, unless readings have been scripted for the next calls.
class TimePageTest : public MainWindowTest {
 protected:
  // The box comes from the base fixture, so it can be attached only after the base SetUp has run.
  void SetUp() override {
    MainWindowTest::SetUp();
    box->Attach();
  }

  // The clock is replaced before any recording starts. It reads the fixture's members at each
  // call, so a test may change now, clockStart or scripted after the form exists.
  MainWindow& CreateTimeForm() {
    MainWindow& created = CreateForm();
    created.Time().Clock = [this] {
      // The sum is 32 bits wide and unsigned, so it wraps to 0 past 0xFFFFFFFF. Scripted readings
      // are returned as they stand, without clockStart added.
      if (scripted.empty()) return clockStart + static_cast<std::uint32_t>(now / 1ms);
      const std::uint32_t reading = scripted.front();
      scripted.pop_front();
      return reading;
    };
    return created;
  }

  // The window shown on the time page, its diagram laid out at the designed size.
  void ShowTimePage() {
    form->show();
    // Index 1 is the time page. Changing to it also computes which channels are drawn.
    form->Pages->setCurrentIndex(1);
  }

  // The user picks a duration, as the drop-down list reports it.
  void PickDuration(int row) {
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user. The signal is therefore emitted by hand on the next line, and the diagram's axis
    // follows it.
    Child<QComboBox>(form->TimeTab, "durationList")->setCurrentIndex(row);
    emit Child<QComboBox>(form->TimeTab, "durationList")->activated(row);
  }

  // Selects the row without reporting it as a user's choice, so the axis keeps its range. The
  // button toggles: the page must be idle, or the click stops the running recording instead.
  void Start(int row) {
    Child<QComboBox>(form->TimeTab, "durationList")->setCurrentIndex(row);
    Child<QPushButton>(form->TimeTab, "startStopButton")->click();
  }

  // Time moves on before the timer fires, so the first tick comes one spacing after the start. Its
  // record is still stamped 0, because elapsed time counts from the first tick: three ticks 20 ms
  // apart give 0, 20 and 40. A spacing of 0 ms fires a tick while time stands still.
  void Ticks(int count, std::chrono::milliseconds spacing) {
    for (int i = 0; i < count; ++i) {
      now += spacing;
      Fire(&form->Readings().TimePace());
    }
  }

  // Lets the event loop deliver the pending screen updates; an invalidated diagram repaints.
  static void DeliverPaints() { QCoreApplication::processEvents(); }

  // Judged by the button's caption, which is what the user sees, and not by the timer or the
  // record count.
  bool Recording() const { return Child<QPushButton>(form->TimeTab, "startStopButton")->text() == "&Stop"; }

  // The clipboard is emptied first, so that text left by an earlier copy cannot pass for a new
  // one.
  QString Copy() {
    QGuiApplication::clipboard()->clear();
    form->TimeTab->CopyButton()->click();
    return QGuiApplication::clipboard()->text();
  }

  std::vector<TimeRow> Records() const { return TimeRows(form->Time().Samples()); }

  // Milliseconds added to the test's time. A value near the top of 32 bits makes the clock wrap
  // during a recording. Set it before the start, since a change between two ticks would look like
  // a jump in time.
  std::uint32_t clockStart = 0;
  // Whole clock values, used up from the front, one for each call of the clock. Once they are
  // gone, the clock follows now again.
  std::deque<std::uint32_t> scripted;
};

// Distinct pixel rows and columns in ascending order, so the first and last entries give a curve's
// extent. Both sets are empty when nothing is drawn, and begin() must not be dereferenced then.
struct LimePixels {
  std::set<int> rows;
  std::set<int> columns;
};

// Where the diagram shows curve pixels.
LimePixels Curves(TDiagram& diagram) {
  // Reads the image as it is at the moment. Tests that depend on a fresh drawing call Repaint() or
  // DeliverPaints() first.
  const QImage& image = diagram.Image();
  LimePixels found;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == kLime) found.rows.insert(y), found.columns.insert(x);
  return found;
}

TEST_F(TimePageTest, PageIsBuiltWithItsSettingsAndIdle) {
  MainWindow& form = CreateTimeForm();
  EXPECT_EQ(Child<QFrame>(form.TimeTab, "toolPanel")->objectName(), "toolPanel");
  EXPECT_EQ(Child<QPushButton>(form.TimeTab, "startStopButton")->objectName(), "startStopButton");
  EXPECT_EQ(Child<QPushButton>(form.TimeTab, "startStopButton")->text(), "&Start");
  EXPECT_EQ(Child<QPushButton>(form.TimeTab, "startStopButton")->geometry(), QRect(4, 4, 73, 25));
  EXPECT_EQ(Child<QPushButton>(form.TimeTab, "startStopButton")->toolTip(), "Start/Stop der Messung");
  EXPECT_EQ(form.TimeTab->CopyButton()->geometry(), QRect(80, 4, 25, 25));
  EXPECT_EQ(form.TimeTab->CopyButton()->toolTip(), "Kopieren als Text");
  EXPECT_FALSE(form.TimeTab->CopyButton()->icon().isNull());
  EXPECT_EQ(Child<QComboBox>(form.TimeTab, "durationList")->objectName(), "durationList");
  EXPECT_EQ(Child<QComboBox>(form.TimeTab, "durationList")->toolTip(), "Messdauer");
  EXPECT_EQ(Child<QComboBox>(form.TimeTab, "durationList")->geometry().topLeft(), QPoint(108, 7));
  EXPECT_EQ(Child<QComboBox>(form.TimeTab, "durationList")->width(), 114);
  const QStringList entries = {"  1 Sekunde", "  2 Sekunden", "  5 Sekunden", "10 Sekunden", "20 Sekunden",
                               "30 Sekunden", "50 Sekunden",  "60 Sekunden",  "  2 Minuten", "  5 Minuten",
                               "10 Minuten",  "20 Minuten",   "30 Minuten",   "50 Minuten",  "60 Minuten",
                               "  2 Stunden", "  3 Stunden",  "  4 Stunden",  "  6 Stunden", "  8 Stunden",
                               "10 Stunden",  "12 Stunden",   "24 Stunden"};
  ASSERT_EQ(Child<QComboBox>(form.TimeTab, "durationList")->count(), entries.size());
  for (int row = 0; row < entries.size(); ++row)
    EXPECT_EQ(Child<QComboBox>(form.TimeTab, "durationList")->itemText(row), entries[row]);
  EXPECT_EQ(Child<QComboBox>(form.TimeTab, "durationList")->currentIndex(), 3);
  EXPECT_TRUE(Child<QComboBox>(form.TimeTab, "durationList")->isEnabled());
  const int lefts[] = {232, 280, 328, 376, 432, 480, 528, 572};
  for (int channel = 0; channel < ChannelCount; ++channel) {
    const QCheckBox* box = ChannelBox(form.TimeTab, channel);
    EXPECT_EQ(box->objectName(), QStringLiteral("channelBox%1").arg(channel + 1));
    EXPECT_EQ(box->text(), QStringLiteral("Ch&%1").arg(channel + 1));
    EXPECT_EQ(box->geometry(), QRect(lefts[channel], 8, 41, 17));
    EXPECT_TRUE(box->isChecked());
  }

  const TDiagram& diagram = *form.TimeTab->Diagram();
  EXPECT_EQ(diagram.objectName(), "timeDiagram");
  EXPECT_EQ(diagram.Color(), 0x004000);
  EXPECT_EQ(diagram.ColorGrid(), clGray);
  EXPECT_EQ(diagram.ColorText(), clSilver);
  EXPECT_EQ(diagram.ColorPoint(), clMaroon);
  EXPECT_EQ(diagram.ColorLine(), clTeal);
  EXPECT_FALSE(diagram.Sample());
  EXPECT_EQ(diagram.CaptionX(), "t in s");
  EXPECT_EQ(diagram.CaptionY(), "U in V");
  EXPECT_EQ(diagram.Caption(), "Titel");
  EXPECT_EQ(diagram.Xmin(), 0);
  EXPECT_EQ(diagram.Xmax(), 10);
  EXPECT_EQ(diagram.Xdiv(), 0);
  EXPECT_EQ(diagram.Ymin(), 0);
  EXPECT_EQ(diagram.Ymax(), 4);
  EXPECT_EQ(diagram.Ydiv(), 0);

  EXPECT_EQ(form.Readings().TimePace().objectName(), "timePace");
  EXPECT_FALSE(form.Readings().TimePace().Enabled());
  EXPECT_EQ(form.Time().Count(), 0);
  EXPECT_EQ(ShownChannels(form.Channels()), 0xFF);  // as the boxes, all ticked

  // The panel along the top, the diagram filling the page below it, also after a resize.
  ShowTimePage();
  EXPECT_EQ(Child<QFrame>(form.TimeTab, "toolPanel")->geometry(), QRect(0, 0, 630, 33));
  EXPECT_EQ(diagram.geometry(), QRect(0, 33, 630, 372));
  form.resize(form.size() + QSize(100, 50));
  EXPECT_EQ(Child<QFrame>(form.TimeTab, "toolPanel")->geometry(), QRect(0, 0, 730, 33));
  EXPECT_EQ(diagram.geometry(), QRect(0, 33, 730, 422));
}

// The boxes show the channel table's shown channels and set them.
TEST_F(TimePageTest, TheBoxesTickTheChannelsDrawn) {
  MainWindow& form = CreateTimeForm();
  form.show();
  form.Pages->setCurrentIndex(1);
  EXPECT_EQ(ShownChannels(form.Channels()), 0xFF);
  ChannelBox(form.TimeTab, 2)->click();  // the user unticks CH3
  EXPECT_EQ(ShownChannels(form.Channels()), 0xFB);
  ChannelBox(form.TimeTab, 7)->click();
  EXPECT_EQ(ShownChannels(form.Channels()), 0x7B);
  form.Channels().SetShown(3, true);
  EXPECT_TRUE(ChannelBox(form.TimeTab, 2)->isChecked());
  EXPECT_EQ(ShownChannels(form.Channels()), 0x7F);
}

// Ticks a millisecond early, so that only the sample count can end a recording: every row stops
// at its count, the long ones at the buffer's 1500.
TEST_F(TimePageTest, NoRecordingExceedsItsSampleCount) {
  struct {
    int interval, samples;
  } rows[] = {
      {20, 50},      {20, 100},     {20, 250},     {20, 500},     {20, 1000},    {30, 1000},
      {50, 1000},    {60, 1000},    {120, 1000},   {300, 1000},   {600, 1000},   {800, 1500},
      {1200, 1500},  {2000, 1500},  {2400, 1500},  {4800, 1500},  {7200, 1500},  {9600, 1500},
      {14400, 1500}, {19200, 1500}, {24000, 1500}, {28800, 1500}, {57600, 1500},
  };
  MainWindow& form = CreateTimeForm();
  for (int row = 0; row < 23; ++row) {
    SCOPED_TRACE(row);
    Start(row);
    ASSERT_TRUE(Recording());
    EXPECT_TRUE(form.Readings().TimePace().Enabled());
    EXPECT_EQ(form.Readings().TimePace().Interval(), rows[row].interval);
    EXPECT_FALSE(Child<QComboBox>(form.TimeTab, "durationList")->isEnabled());
    EXPECT_EQ(form.Time().Duration(), rows[row].interval * rows[row].samples);
    const auto early = std::chrono::milliseconds(rows[row].interval - 1);
    Ticks(rows[row].samples, early);
    EXPECT_TRUE(Recording());
    ASSERT_EQ(form.Time().Count(), rows[row].samples);
    EXPECT_EQ(TimeRowAt(form.Time().Samples(), rows[row].samples - 1).Elapsed,
              (rows[row].samples - 1) * (rows[row].interval - 1));
    Ticks(1, early);
    EXPECT_FALSE(Recording());
    EXPECT_FALSE(form.Readings().TimePace().Enabled());
    EXPECT_TRUE(Child<QComboBox>(form.TimeTab, "durationList")->isEnabled());
    EXPECT_EQ(form.Time().Count(), rows[row].samples);
  }
}

TEST_F(TimePageTest, LateTicksEndTheRecordingByItsDurationWithFewerRecords) {
  MainWindow& form = CreateTimeForm();
  Start(3);  // 10 s at 20 ms
  int ticks = 0;
  while (Recording() && ticks < 1000) Ticks(1, 30ms), ++ticks;
  // Stamps 0, 30 … 9990 are below the duration; the tick at 10020 ends it.
  EXPECT_EQ(ticks, 335);
  ASSERT_EQ(form.Time().Count(), 334);
  for (int i = 0; i < form.Time().Count(); ++i)
    EXPECT_EQ(TimeRowAt(form.Time().Samples(), i).Elapsed, 30u * i);
  EXPECT_FALSE(form.Readings().TimePace().Enabled());
}

// The window's release leaves a running recording as it is, but its pace goes: even a tick already on
// its way stores nothing.
TEST_F(TimePageTest, ReleaseStopsARunningRecordingsPace) {
  MainWindow& form = CreateTimeForm();
  Start(3);
  Ticks(2, 20ms);
  form.ReleasePages();
  EXPECT_FALSE(form.Readings().TimePace().Enabled());
  Ticks(1, 20ms);
  EXPECT_EQ(form.Time().Count(), 2);
}

// The first reading of a tick stamps the record; the second decides whether time is up.
TEST_F(TimePageTest, SecondReadingAtTheDurationEndsWithoutStoring) {
  struct {
    std::uint32_t stamp, second;
    bool stored;
  } cases[] = {{990, 999, true}, {998, 1000, false}, {999, 1005, false}};
  MainWindow& form = CreateTimeForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    Start(0);  // 1 s
    Ticks(1, 20ms);
    const std::uint32_t begin = static_cast<std::uint32_t>(now / 1ms);
    scripted = {begin + c.stamp, begin + c.second};
    Ticks(1, 0ms);
    EXPECT_TRUE(scripted.empty());
    EXPECT_EQ(Recording(), c.stored);
    ASSERT_EQ(form.Time().Count(), c.stored ? 2 : 1);
    if (c.stored) {
      EXPECT_EQ(TimeRowAt(form.Time().Samples(), 1).Elapsed, c.stamp);
      Child<QPushButton>(form.TimeTab, "startStopButton")->click();
    }
  }
}

// Punctual ticks run a recording to its end, also a whole day, and across a wrap of the clock.
TEST_F(TimePageTest, PunctualRecordingRunsToItsEndWhereverTheClockStands) {
  struct {
    int row;
    std::uint32_t clockStart;
    int interval, samples;
  } cases[] = {
      {0, 0xFFFFFFFFu - 500, 20, 50},             // wraps after 25 samples
      {22, 0, 57600, 1500},                       // 24 hours
      {22, 0xFFFFFFFFu - 43200000, 57600, 1500},  // a day that wraps at its half
  };
  MainWindow& form = CreateTimeForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    clockStart = c.clockStart;
    Start(c.row);
    Ticks(c.samples, std::chrono::milliseconds(c.interval));
    ASSERT_EQ(form.Time().Count(), c.samples);
    for (int i = 0; i < c.samples; ++i)
      ASSERT_EQ(TimeRowAt(form.Time().Samples(), i).Elapsed, static_cast<std::uint32_t>(i * c.interval)) << i;
    EXPECT_TRUE(Recording());
    Ticks(1, std::chrono::milliseconds(c.interval));
    EXPECT_FALSE(Recording());
    EXPECT_EQ(form.Time().Count(), c.samples);
  }
  const QString last = Copy().section("\r\n", -1);
  EXPECT_TRUE(last.startsWith("86342.4\t")) << last.toStdString();
}

TEST_F(TimePageTest, RecordsTheBoxReadingsAndCopiesAllEightChannelsWhateverIsTicked) {
  MainWindow& form = CreateTimeForm();
  for (int channel = 1; channel < ChannelCount; ++channel)
    ChannelBox(form.TimeTab, channel)->setChecked(false);
  Start(3);
  EXPECT_EQ(ShownChannels(form.Channels()), 1);
  now = 1s;
  Ticks(3, 20ms);
  // Channels 6 and 8 stand still at 2.5 V and 4.095 V; the rest move with their signals.
  const std::vector<TimeRow> records = Records();
  ASSERT_EQ(records.size(), 3u);
  for (const TimeRow& record : records) {
    EXPECT_EQ(record.Values[5], 2500);
    EXPECT_EQ(record.Values[7], 4095);
  }
  EXPECT_NE(records[0].Values[0], records[2].Values[0]);

  // Copying during the recording gives the records so far, every channel in its column.
  const QString text = Copy();
  EXPECT_EQ(text, TimeRecordText(TimeStore(records)));
  const QStringList lines = text.split("\r\n");
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], kHeader);
  EXPECT_TRUE(lines[1].startsWith("0\t"));
  EXPECT_TRUE(lines[2].startsWith("0.02\t"));
  for (const QString& line : lines) EXPECT_EQ(line.split('\t').size(), 9) << line.toStdString();
  EXPECT_TRUE(lines[3].endsWith("\t2.5\t" + lines[3].section('\t', 7, 7) + "\t4.095"));
  EXPECT_TRUE(Recording());
}

TEST_F(TimePageTest, CopyWritesTheUsersDecimalSeparator) {
  MainWindow& form = CreateTimeForm();
  Start(3);
  Ticks(2, 20ms);
  Child<QPushButton>(form.TimeTab, "startStopButton")->click();
  // A default-constructed QLocale is the default of the moment. It is put back right after the
  // copy, so that later tests do not run with German numbers.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString text = Copy();
  QLocale::setDefault(saved);
  EXPECT_TRUE(text.section("\r\n", 2, 2).startsWith("0,02\t")) << text.toStdString();
  // The field before the last one is CH7 again, whose value is not known beforehand.
  EXPECT_TRUE(text.endsWith("\t2,5\t" + text.section('\t', -2, -2) + "\t4,095"));
}

// A curve needs two points, so a single record leaves the diagram empty but still gets its line in
// the copy.
TEST_F(TimePageTest, FewerThanTwoRecordsDrawNothingAndCopyTheirLines) {
  struct {
    int ticks;
    QString copied;
  } cases[] = {
      {0, kHeader},  // Stop before the first tick
      {1, kHeader + "\r\n0\t"},
  };
  MainWindow& form = CreateTimeForm();
  ShowTimePage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticks);
    Start(3);
    Ticks(c.ticks, 20ms);
    Child<QPushButton>(form.TimeTab, "startStopButton")->click();
    EXPECT_EQ(form.Time().Count(), c.ticks);
    form.TimeTab->Diagram()->Repaint();
    EXPECT_TRUE(Curves(*form.TimeTab->Diagram()).rows.empty());
    const QString text = Copy();
    EXPECT_TRUE(text.startsWith(c.copied));
    // A line break stands before each record and none after the last, so the number of breaks
    // equals the number of records.
    EXPECT_EQ(text.count("\r\n"), c.ticks);
    EXPECT_FALSE(text.endsWith("\r\n"));
  }
}

TEST_F(TimePageTest, StopKeepsTheRecordsAndTheNextStartOverwritesThemFromZero) {
  MainWindow& form = CreateTimeForm();
  ShowTimePage();
  Start(3);
  Ticks(50, 20ms);
  Child<QPushButton>(form.TimeTab, "startStopButton")->click();
  EXPECT_FALSE(Recording());
  EXPECT_FALSE(form.Readings().TimePace().Enabled());
  EXPECT_TRUE(Child<QComboBox>(form.TimeTab, "durationList")->isEnabled());
  ASSERT_EQ(form.Time().Count(), 50);
  const std::vector<TimeRow> first = Records();

  // A repaint redraws the stopped recording, 0 to 0.98 s, and the copy returns it.
  form.TimeTab->Diagram()->Repaint();
  const LimePixels drawn = Curves(*form.TimeTab->Diagram());
  ASSERT_FALSE(drawn.columns.empty());
  EXPECT_EQ(*drawn.columns.begin(), form.TimeTab->Diagram()->MapX(0));
  EXPECT_NEAR(*drawn.columns.rbegin(), form.TimeTab->Diagram()->MapX(0.98), 1);
  EXPECT_EQ(Copy(), TimeRecordText(TimeStore(first)));

  // The next start clears the diagram and writes from index 0; later records are not copied.
  now += 3s;
  Start(3);
  EXPECT_EQ(form.Time().Count(), 0);
  DeliverPaints();
  EXPECT_TRUE(Curves(*form.TimeTab->Diagram()).rows.empty());
  Ticks(2, 20ms);
  ASSERT_EQ(form.Time().Count(), 2);
  EXPECT_NE(TimeRowAt(form.Time().Samples(), 0).Values, first[0].Values);
  EXPECT_EQ(Copy().count("\r\n"), 2);
}

TEST_F(TimePageTest, TickDrawsTheNewestSegmentOfEachTickedChannel) {
  MainWindow& form = CreateTimeForm();
  ShowTimePage();
  form.TimeTab->Diagram()->Repaint();
  Start(3);
  Ticks(1, 20ms);
  EXPECT_TRUE(Curves(*form.TimeTab->Diagram()).rows.empty());
  ChannelBox(form.TimeTab, 0)->click();  // CH1 and CH6 off: their segments are not drawn by the next tick
  ChannelBox(form.TimeTab, 5)->click();
  // The second record is stamped 500 ms, so one segment for each ticked channel runs from 0 to 0.5
  // s.
  Ticks(1, 500ms);
  const LimePixels drawn = Curves(*form.TimeTab->Diagram());
  EXPECT_EQ(*drawn.columns.begin(), form.TimeTab->Diagram()->MapX(0));
  EXPECT_GE(*drawn.columns.rbegin(), form.TimeTab->Diagram()->MapX(0.5) - 1);
  // CH8 stands at 4.095 V, above the axis maximum of 4, and its line is drawn all the same.
  EXPECT_TRUE(drawn.rows.count(form.TimeTab->Diagram()->MapY(4.095)));
  EXPECT_TRUE(drawn.rows.count(form.TimeTab->Diagram()->MapY(1.0)));
  // CH6 would lie on this row. The check also needs the other curves to stay off it between the
  // two ticks, so changed tick times can make it fail.
  EXPECT_FALSE(drawn.rows.count(form.TimeTab->Diagram()->MapY(2.5)));
}

TEST_F(TimePageTest, UntickingHidesACurveAtTheNextRepaintAndTickingShowsAllOfIt) {
  MainWindow& form = CreateTimeForm();
  ShowTimePage();
  Start(3);
  Ticks(100, 20ms);
  form.TimeTab->Diagram()->Repaint();
  TDiagram& diagram = *form.TimeTab->Diagram();
  const std::size_t allRows = Curves(diagram).rows.size();

  // During the recording, all but CH6 (2.5 V): still on screen until the next repaint.
  for (int channel = 0; channel < ChannelCount; ++channel)
    if (channel != 5) ChannelBox(form.TimeTab, channel)->click();
  EXPECT_EQ(ShownChannels(form.Channels()), 0x20);
  EXPECT_EQ(Curves(diagram).rows.size(), allRows);
  Ticks(50, 20ms);
  DeliverPaints();
  EXPECT_EQ(Curves(diagram).rows, std::set<int>{diagram.MapY(2.5)});

  // CH1 back, CH6 off: channel 1's whole curve, recorded while it was hidden too, from 0 to 2.98 s.
  ChannelBox(form.TimeTab, 0)->click();
  ChannelBox(form.TimeTab, 5)->click();
  Child<QPushButton>(form.TimeTab, "startStopButton")->click();  // Stop
  DeliverPaints();
  const LimePixels curve = Curves(diagram);
  for (int x = diagram.MapX(0); x < diagram.MapX(2.98); ++x) ASSERT_TRUE(curve.columns.count(x)) << x;
  EXPECT_LE(*curve.columns.rbegin(), diagram.MapX(2.98));
  EXPECT_GT(curve.rows.size(), 100u);  // the sine spans 0.5 V to 3.5 V
}

TEST_F(TimePageTest, NewDurationRedrawsAFinishedRecordingAgainstTheNewAxis) {
  struct {
    int row;
    double xmax, xdiv;
  } axes[] = {{0, 1, 0},       {4, 20, 0},      {5, 30, 2},    {6, 50, 5},      {7, 60, 5},
              {8, 120, 10},    {9, 300, 30},    {10, 600, 50}, {11, 1200, 100}, {12, 1800, 200},
              {13, 3000, 500}, {14, 3600, 600}, {15, 7200, 0}, {22, 86400, 0},  {3, 10, 0}};
  MainWindow& form = CreateTimeForm();
  ShowTimePage();
  TDiagram& diagram = *form.TimeTab->Diagram();
  Child<QComboBox>(form.TimeTab, "durationList")->setCurrentIndex(5);  // from code: no change
  EXPECT_EQ(diagram.Xmax(), 10);
  EXPECT_EQ(diagram.Xdiv(), 0);

  PickDuration(0);
  Start(0);
  Ticks(51, 20ms);
  ASSERT_FALSE(Recording());
  ASSERT_EQ(form.Time().Count(), 50);  // 0 to 0.98 s
  for (const auto& axis : axes) {
    SCOPED_TRACE(axis.row);
    PickDuration(axis.row);  // repaints at once
    EXPECT_EQ(diagram.Xmax(), axis.xmax);
    EXPECT_EQ(diagram.Xdiv(), axis.xdiv);
    const LimePixels drawn = Curves(diagram);
    ASSERT_FALSE(drawn.columns.empty());
    EXPECT_EQ(*drawn.columns.begin(), diagram.MapX(0));
    EXPECT_NEAR(*drawn.columns.rbegin(), diagram.MapX(0.98), 1);
  }
}
// The measurements table (Ctrl+M) follows a running recording: each ticked channel's figures over
// the visible range, the samples as they come in. Hidden again, the diagram has its room back.
TEST_F(TimePageTest, TheMeasurementsTableFollowsTheRecording) {
  MainWindow& form = CreateTimeForm();
  ShowTimePage();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  for (const int channel : {1, 2, 3, 4, 6}) ChannelBox(form.TimeTab, channel)->setChecked(false);
  Start(3);
  Ticks(10, 20ms);
  DeliverPaints();
  const QSize designed = form.TimeTab->Diagram()->size();
  MeasurementsTable& table = *form.TimeTab->Measurements();
  QTest::keyClick(form.TimeTab->Diagram(), Qt::Key_M, Qt::ControlModifier);
  DeliverPaints();
  ASSERT_TRUE(table.isVisible());
  EXPECT_LT(form.TimeTab->Diagram()->height(), designed.height());
  ASSERT_EQ(table.rowCount(), 3);  // Ch1, Ch6, Ch8
  EXPECT_EQ(table.item(1, 0)->text(), "Ch6");
  EXPECT_EQ(table.item(1, 1)->text(), "2.500 V");
  EXPECT_EQ(table.item(2, 4)->text(), "4.0950 V");
  EXPECT_EQ(table.item(2, 9)->text(), "10");

  // The samples that come in, counted within a fifth of a second while the recording runs, and
  // all of them once it stopped.
  Ticks(15, 20ms);
  EXPECT_TRUE(QTest::qWaitFor([&table] { return table.item(2, 9)->text().toInt() >= 25; }, 2000));
  Child<QPushButton>(form.TimeTab, "startStopButton")->click();
  const QString stored = QString::number(Records().size());
  ASSERT_GE(Records().size(), 25u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return table.item(2, 9)->text() == stored; }, 2000));
  EXPECT_EQ(table.item(0, 9)->text(), stored);

  QTest::keyClick(form.TimeTab->Diagram(), Qt::Key_M, Qt::ControlModifier);
  DeliverPaints();
  EXPECT_FALSE(table.isVisible());
  EXPECT_EQ(form.TimeTab->Diagram()->size(), designed);
}

TEST_F(TimePageTest, EnterClicksTheStartButtonOnThePage) {
  MainWindow& form = CreateTimeForm();
  ShowTimePage();
  form.activateWindow();
  // Key presses and focus depend on the window being active, which takes the event loop a moment.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  ChannelBox(form.TimeTab, 0)->setFocus();
  // The key goes to a check box and still reaches the start button. Return starts the recording,
  // and Enter on the number pad stops it.
  QTest::keyClick(ChannelBox(form.TimeTab, 0), Qt::Key_Return);
  EXPECT_TRUE(Recording());
  QTest::keyClick(ChannelBox(form.TimeTab, 0), Qt::Key_Enter);
  EXPECT_FALSE(Recording());
  form.Pages->setCurrentIndex(0);  // another page: Enter is not the time page's
  form.Pages->setFocus();
  QTest::keyClick(form.Pages, Qt::Key_Return);
  EXPECT_FALSE(Recording());
}

// On the real event loop and clock: the timer samples at its interval until the duration is up.
TEST(TimePageEventLoop, OneSecondRecordingOnTheRealTimer) {
  RealTimeBox realTime;
  {
    MainWindow form(realTime.link);
    Child<QComboBox>(form.TimeTab, "durationList")->setCurrentIndex(0);
    Child<QPushButton>(form.TimeTab, "startStopButton")->click();
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer elapsed;
    elapsed.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (Child<QPushButton>(form.TimeTab, "startStopButton")->text() == "&Start" || elapsed.elapsed() > 3000)
        loop.quit();
    });
    poll.start(10);
    loop.exec();
    EXPECT_EQ(Child<QPushButton>(form.TimeTab, "startStopButton")->text(), "&Start");
    EXPECT_GE(form.Time().Count(), 40);
    EXPECT_LE(form.Time().Count(), 50);
    EXPECT_EQ(TimeRowAt(form.Time().Samples(), 0).Elapsed, 0u);
    for (int i = 1; i < form.Time().Count(); ++i)
      EXPECT_GT(TimeRowAt(form.Time().Samples(), i).Elapsed, TimeRowAt(form.Time().Samples(), i - 1).Elapsed);
    EXPECT_LT(TimeRowAt(form.Time().Samples(), form.Time().Count() - 1).Elapsed, 1000u);
    EXPECT_NE(TimeRowAt(form.Time().Samples(), 0).Values[7], 0);
  }
}

}  // namespace
