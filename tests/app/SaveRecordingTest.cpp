// Keeping what the window records: the diagrams' pop-up menu, saving a recording as CSV or as the
// clipboard text, saving the diagram's picture, writing along to a file, the progress sections of
// the status line and the question before closing.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <vector>

#include "../usb/ScopedFilePermissionChecks.h"
#include "ChannelTable.h"
#include "Diagram.h"
#include "DiagramCursor.h"
#include "ElidedLabel.h"
#include "OpenFileAgain.h"
#include "QtPrinters.h"
#include "SaveRecordingFixture.h"
#include "StepSlider.h"
#include "Watchdog.h"
#include "WriteAlong.h"
#ifndef _WIN32
#include "ScopedFileSizeLimit.h"
#endif

namespace {

// A small recording of each page, saved as each type: the bytes in the file.
TEST_F(SaveRecordingTest, SavingGivesTheExpectedBytes) {
  const auto timeRecorded = [this] { RecordTwoTimeSamples(); };
  const auto xyRecorded = [this] { RecordTwoXyPoints(); };
  const auto nothing = [] {};
  const std::string timeCsv =
      "utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Ch6/V,Ch7/V,Ch8/V\n"
      "2026-12-15T21:30:00.000Z,0.000,2.379,3.451,0.407,1.000,0.083,2.500,1.017,4.095\n"
      "2026-12-15T21:30:00.020Z,0.020,1.500,0.000,-0.005,4.096,0.001,0.010,0.100,0.999\n";
  struct Case {
    const char* name;
    bool timePage;
    int filter;  // 0: CSV, 1: CSV (Semikolon, Dezimalkomma), 2: Text (Tabulator)
    bool german;
    std::function<void()> fillTime;
    std::function<void()> fillXy;
    std::string bytes;
  } cases[] = {
      {"time CSV", true, 0, false, timeRecorded, nothing, timeCsv},
      // The CSV's numbers do not follow the settings.
      {"time CSV under German settings", true, 0, true, timeRecorded, nothing, timeCsv},
      {"time CSV in the German style", true, 1, false, timeRecorded, nothing,
       "utc;t/s;Ch1/V;Ch2/V;Ch3/V;Ch4/V;Ch5/V;Ch6/V;Ch7/V;Ch8/V\n"
       "2026-12-15T21:30:00.000Z;0,000;2,379;3,451;0,407;1,000;0,083;2,500;1,017;4,095\n"
       "2026-12-15T21:30:00.020Z;0,020;1,500;0,000;-0,005;4,096;0,001;0,010;0,100;0,999\n"},
      {"time text", true, 2, false, timeRecorded, nothing,
       "t/s\tCh1/V\tCh2/V\tCh3/V\tCh4/V\tCh5/V\tCh6/V\tCh7/V\tCh8/V\r\n"
       "0\t2.379\t3.451\t0.407\t1\t0.083\t2.5\t1.017\t4.095\r\n"
       "0.02\t1.5\t0\t-0.005\t4.096\t0.001\t0.01\t0.1\t0.999"},
      {"time text under German settings", true, 2, true, timeRecorded, nothing,
       "t/s\tCh1/V\tCh2/V\tCh3/V\tCh4/V\tCh5/V\tCh6/V\tCh7/V\tCh8/V\r\n"
       "0\t2,379\t3,451\t0,407\t1\t0,083\t2,5\t1,017\t4,095\r\n"
       "0,02\t1,5\t0\t-0,005\t4,096\t0,001\t0,01\t0,1\t0,999"},
      {"empty time CSV", true, 0, false, nothing, nothing,
       "utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Ch6/V,Ch7/V,Ch8/V\n"},
      {"empty time text", true, 2, false, nothing, nothing,
       "t/s\tCh1/V\tCh2/V\tCh3/V\tCh4/V\tCh5/V\tCh6/V\tCh7/V\tCh8/V"},
      {"XY CSV, X on channel 3", false, 0, false, nothing, xyRecorded,
       "Ch3/V,Ch1/V\n1.500,0.125\n0.007,4.095\n"},
      {"XY text under German settings", false, 2, true, nothing, xyRecorded,
       "Ch3 in V\tCh1 in V\r\n1,50\t0,13\r\n0,01\t4,09\r\n"},
      {"empty XY CSV", false, 0, false, nothing, nothing, "Ch1/V,Ch2/V\n"},
      {"XY CSV in the German style", false, 1, false, nothing, xyRecorded,
       "Ch3/V;Ch1/V\n1,500;0,125\n0,007;4,095\n"},
      {"empty XY text", false, 2, false, nothing, nothing, "Ch1 in V\tCh2 in V\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindow();
    QLocale::setDefault(c.german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    c.fillTime();
    c.fillXy();
    Answer("saved", c.filter);
    SaveAs(c.timePage ? *savers->Time : *savers->Xy);
    EXPECT_EQ(Read("saved"), c.bytes);
    ASSERT_EQ(questions.size(), 1u);
    QStringList filters{"CSV (*.csv)", "CSV (Semikolon, Dezimalkomma) (*.csv)", "Text (Tabulator) (*.txt)"};
    if (c.timePage) filters << "sigrok-Sitzung (*.sr)";
    EXPECT_EQ(questions[0].filters, filters);
    EXPECT_TRUE(warnings.empty());
    questions.clear();
  }
}

// A time recording saved as a sigrok session reads back as recorded, at the recording's rate.
TEST_F(SaveRecordingTest, ATimeRecordingSavedAsASigrokSessionReadsBack) {
  RecordTwoTimeSamples(3);  // 10 s, every 20 ms
  Answer("saved.sr", 3);
  SaveAs(*savers->Time);
  EXPECT_TRUE(warnings.empty());
  const FileRead read = OpenFileAgain(Path("saved.sr"));
  ASSERT_TRUE(read.file) << read.error.toStdString();
  ASSERT_EQ(read.file->Rows(), 2u);  // 50 Hz: a sample every 20 ms
  EXPECT_EQ(read.file->channels[2].name, "Ch3");
  EXPECT_EQ(read.file->Values(2).At(1), -0.005);
  EXPECT_EQ(read.file->Values(7).At(0), 4.095);
  EXPECT_EQ(read.file->Times().At(1), 20000);  // microseconds
}

// The channels that have a unit add a column each after the volts to the CSV files, saved or written
// along; the tab-separated text stays the clipboard's.
TEST_F(SaveRecordingTest, ChannelsWithAUnitAddColumnsToTheCsvFiles) {
  ChannelUnitTable units;
  units[0] = {QStringLiteral("Vorlauf"), QStringLiteral("°C"), 100, 0};
  units[1] = {QStringLiteral("Kessel"), QString(), 2, 0};  // a name alone adds no column
  units[2] = {QString(), QStringLiteral("bar"), 2, 0};
  const auto timeRecorded = [this] { RecordTwoTimeSamples(); };
  const auto xyRecorded = [this] { RecordTwoXyPoints(); };
  struct Case {
    const char* name;
    bool timePage;
    int filter;
    std::string bytes;
  } cases[] = {
      {"time CSV", true, 0,
       "utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Ch6/V,Ch7/V,Ch8/V,Vorlauf/°C,Ch3/bar\n"
       "2026-12-15T21:30:00.000Z,0.000,2.379,3.451,0.407,1.000,0.083,2.500,1.017,4.095,237.9,0.814\n"
       "2026-12-15T21:30:00.020Z,0.020,1.500,0.000,-0.005,4.096,0.001,0.010,0.100,0.999,150.0,-0.010\n"},
      {"time CSV in the German style", true, 1,
       "utc;t/s;Ch1/V;Ch2/V;Ch3/V;Ch4/V;Ch5/V;Ch6/V;Ch7/V;Ch8/V;Vorlauf/°C;Ch3/bar\n"
       "2026-12-15T21:30:00.000Z;0,000;2,379;3,451;0,407;1,000;0,083;2,500;1,017;4,095;237,9;0,814\n"
       "2026-12-15T21:30:00.020Z;0,020;1,500;0,000;-0,005;4,096;0,001;0,010;0,100;0,999;150,0;-0,010\n"},
      {"time text", true, 2,
       "t/s\tCh1/V\tCh2/V\tCh3/V\tCh4/V\tCh5/V\tCh6/V\tCh7/V\tCh8/V\r\n"
       "0\t2.379\t3.451\t0.407\t1\t0.083\t2.5\t1.017\t4.095\r\n"
       "0.02\t1.5\t0\t-0.005\t4.096\t0.001\t0.01\t0.1\t0.999"},
      {"XY CSV, X on channel 3", false, 0,
       "Ch3/V,Ch1/V,Ch3/bar,Vorlauf/°C\n1.500,0.125,3.000,12.5\n0.007,4.095,0.014,409.5\n"},
      {"XY text", false, 2, "Ch3 in V\tCh1 in V\r\n1.50\t0.13\r\n0.01\t4.09\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindow();
    QLocale::setDefault(QLocale::c());
    form->Channels().SetUnits(units);
    if (c.timePage) {
      timeRecorded();
    } else {
      xyRecorded();
    }
    Answer("saved", c.filter);
    SaveAs(c.timePage ? *savers->Time : *savers->Xy);
    EXPECT_EQ(Read("saved"), c.bytes);
    EXPECT_TRUE(warnings.empty());
  }

  // Written along: the columns of the units when it was turned on, and an older file without them is
  // left as it is.
  FreshWindow();
  form->Channels().SetUnits(units);
  WriteAll(files / "old.csv", TimeCsvHeader(DecimalStyle::Point));
  WriteAlong& along = *savers->TimeWriteAlong;
  Answer("old.csv");
  along.Action->trigger();
  EXPECT_FALSE(along.IsOn());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].contains("andere Kopfzeile")) << warnings[0].toStdString();
  EXPECT_EQ(Read("old.csv"), TimeCsvHeader(DecimalStyle::Point));

  Answer("along.csv");
  along.Action->trigger();
  ASSERT_TRUE(along.IsOn());
  StartTime(0);
  TimeTicks(3, 20ms);
  form->Channels().SetUnits({});  // changed while writing along: the file keeps its columns
  TimeTicks(2, 20ms);
  const std::string written = Read("along.csv");
  EXPECT_TRUE(
      written.starts_with("utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Ch6/V,Ch7/V,Ch8/V,Vorlauf/°C,Ch3/bar\n"))
      << written;
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 6);
  for (std::size_t at = written.find('\n'); at + 1 < written.size(); at = written.find('\n', at + 1))
    EXPECT_EQ(std::count(written.begin() + static_cast<long>(at) + 1,
                         written.begin() + static_cast<long>(written.find('\n', at + 1)), ','),
              11);
}

TEST_F(SaveRecordingTest, TheNameProposedIsDatedAndTheFolderChosenLastIsProposedNext) {
  savers->Time->SaveAction->trigger();  // cancelled
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].caption, "Speichern unter");
  const QDateTime local = QDateTime::fromSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::seconds>(kFirstSample.time_since_epoch()).count());
  EXPECT_TRUE(questions[0].proposedPath.endsWith("/Zeit " + local.toString("yyyy-MM-dd HH-mm-ss") + ".csv"))
      << questions[0].proposedPath.toStdString();

  Answer("first.csv");
  SaveAs(*savers->Xy);
  savers->Xy->PictureAction->trigger();
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[2].caption, "Bild speichern");
  EXPECT_EQ(questions[2].filters, QStringList({"PNG-Bild (*.png)"}));
  EXPECT_EQ(questions[2].proposedPath,
            Path("XY " + local.toString("yyyy-MM-dd HH-mm-ss").toStdString() + ".png"));
}

// The file holds exactly the pixels the diagram shows, the XY cursor and the reading cursor
// included.
TEST_F(SaveRecordingTest, PictureEqualsTheDiagramsImage) {
  form->show();
  for (auto [page, saver, diagram] :
       {std::tuple{1, savers->Time.get(), time->Diagram()}, std::tuple{2, savers->Xy.get(), xy->Diagram()}}) {
    form->Pages->setCurrentIndex(page);
    StartTime(3);
    TimeTicks(30, 20ms);
    Child<QPushButton>(xy, "startStopButton")->click();
    XyTicks(10);
    QCoreApplication::processEvents();
    (page == 1 ? time->Cursor() : xy->Cursor())->SetIndex(3);
    const QImage shown = diagram->ShownImage();
    EXPECT_NE(shown, diagram->Image()) << page;
    Answer("picture.png");
    saver->PictureAction->trigger();
    savers->Context.Saver.WaitForAll();
    QImage saved(Path("picture.png"));
    ASSERT_FALSE(saved.isNull());
    saved.setDevicePixelRatio(shown.devicePixelRatio());
    EXPECT_EQ(saved.convertToFormat(shown.format()), shown) << page;
    Child<QPushButton>(time, "startStopButton")->click();
    Child<QPushButton>(xy, "startStopButton")->click();
  }
  EXPECT_TRUE(warnings.empty());
}

// Turned on in the middle of one recording and left on for the next: the file holds both whole
// recordings, row for row as saving each of them afterwards gives.
TEST_F(SaveRecordingTest, WritingAlongGivesTheRowsOfSavingAfterwards) {
  WriteAlong& along = *savers->TimeWriteAlong;
  QLabel& section = *savers->WriteAlongSection;
  const QString described = form->StatusText();
  EXPECT_FALSE(section.isVisibleTo(form.get()));

  StartTime(0);  // 1 s, 50 samples
  TimeTicks(5, 20ms);
  Answer("along.csv");
  along.Action->trigger();
  ASSERT_TRUE(along.IsOn());
  EXPECT_FALSE(questions.back().confirmOverwrite);  // an existing file is continued, not replaced
  EXPECT_TRUE(section.isVisibleTo(form.get()));
  EXPECT_EQ(section.text(), "Mitschreiben: along.csv");
  EXPECT_EQ(form->StatusText(), described);
  TimeTicks(60, 20ms);
  ASSERT_FALSE(TimeRuns());
  ASSERT_EQ(timeRecording->Count(), 50);
  Answer("first.csv");
  SaveAs(*savers->Time);
  EXPECT_EQ(Read("along.csv"), Read("first.csv"));

  now += 5s;
  StartTime(1);  // 2 s, 100 samples
  TimeTicks(37, 25ms);
  EXPECT_TRUE(along.IsOn());
  Child<QPushButton>(time, "startStopButton")->click();
  Answer("second.csv");
  SaveAs(*savers->Time);
  const std::string second = Read("second.csv");
  const std::string header = second.substr(0, second.find('\n') + 1);
  EXPECT_EQ(Read("along.csv"), Read("first.csv") + second.substr(header.size()));

  // Saving over the file written along to is refused: the rows to come would go nowhere.
  const std::string along2 = Read("along.csv");
  Answer("along.csv");
  SaveAs(*savers->Time);
  Answer("along.csv");
  savers->Time->PictureAction->trigger();
  savers->Context.Saver.WaitForAll();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(warnings[0].contains(QDir::toNativeSeparators(Path("along.csv")))) << warnings[0].toStdString();
  EXPECT_EQ(Read("along.csv"), along2);
  warnings.clear();

  along.Action->trigger();  // off: later samples stay out of the file
  EXPECT_FALSE(along.IsOn());
  EXPECT_FALSE(section.isVisibleTo(form.get()));
  const std::string kept = Read("along.csv");
  StartTime(0);
  TimeTicks(3, 20ms);
  EXPECT_EQ(Read("along.csv"), kept);
  EXPECT_TRUE(warnings.empty());
}

// At the window's designed size, a long name of the file written along to is cut in the middle; the
// progress beside it and the described text keep their whole width.
TEST_F(SaveRecordingTest, ALongWriteAlongNameGivesWayToTheProgress) {
  form->show();
  StartTime(3);
  TimeTicks(102, 20ms);
  const std::string name =
      "Messreihe Heizkreis 2 Vorlauf und Rücklauf nach dem Umbau der Pumpe, zweiter Versuch.csv";
  Answer(name);
  savers->TimeWriteAlong->Action->trigger();
  ASSERT_TRUE(savers->TimeWriteAlong->IsOn());
  QCoreApplication::processEvents();  // the status line's new layout

  const QLabel& progress = *savers->TimeProgressSection;
  EXPECT_EQ(progress.text(), "Zeit 0:00:02 von 0:00:10 · 102 von 500");
  EXPECT_GE(progress.width(), progress.sizeHint().width());
  EXPECT_LE(progress.geometry().right(), form->StatusLine->width());
  const QLabel& described = *Child<QLabel>(form->StatusLine, "statusText");
  EXPECT_GE(described.width(), described.sizeHint().width());

  const ElidedLabel& along = *savers->WriteAlongSection;
  EXPECT_EQ(along.text(), "Mitschreiben: " + QString::fromStdString(name));  // whole, for a screen reader
  const QString shown = along.ShownText();
  EXPECT_TRUE(shown.startsWith("Mitschreiben: Messreihe")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("…")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("Versuch.csv")) << shown.toStdString();
  EXPECT_LE(along.fontMetrics().horizontalAdvance(shown), along.contentsRect().width());
  EXPECT_LT(along.geometry().right(), progress.geometry().left());
  Child<QPushButton>(time, "startStopButton")->click();
}

// A German-style CSV file read back as a spreadsheet under German settings reads it: ";" between
// fields, decimal commas, one row per sample with the recording's own times and readings.
TEST_F(SaveRecordingTest, GermanStyleCsvReadsBackAsRecorded) {
  const QLocale german(QLocale::German, QLocale::Germany);
  // The file's lines split into fields; every line, the last one included, ends with LF.
  const auto table = [this](const std::string& name) {
    QStringList lines = QString::fromStdString(Read(name)).split('\n');
    EXPECT_EQ(lines.takeLast(), "");
    std::vector<QStringList> rows;
    for (const QString& line : lines) rows.push_back(line.split(';'));
    return rows;
  };
  const auto number = [&german](const QString& field) {
    bool ok = false;
    const double value = german.toDouble(field, &ok);
    EXPECT_TRUE(ok) << field.toStdString();
    return value;
  };
  // Each row of a time recording's file against the stored records.
  const auto checkTime = [&](const std::vector<QStringList>& rows) {
    ASSERT_EQ(rows.size(), std::size_t(timeRecording->Count()) + 1);
    EXPECT_EQ(rows[0].join(';'), "utc;t/s;Ch1/V;Ch2/V;Ch3/V;Ch4/V;Ch5/V;Ch6/V;Ch7/V;Ch8/V");
    for (int i = 0; i < timeRecording->Count(); ++i) {
      const TimeRow record = TimeRowAt(timeRecording->Samples(), i);
      const QStringList& row = rows[std::size_t(i) + 1];
      ASSERT_EQ(row.size(), 10) << i;
      const auto utc = std::chrono::sys_time<std::chrono::milliseconds>(
          std::chrono::milliseconds(QDateTime::fromString(row[0], Qt::ISODateWithMs).toMSecsSinceEpoch()));
      EXPECT_EQ(utc, timeRecording->ClockStartUtc() + std::chrono::milliseconds(record.Elapsed)) << i;
      EXPECT_DOUBLE_EQ(number(row[1]), record.Elapsed / 1000.0) << i;
      for (int channel = 0; channel < 8; ++channel)
        EXPECT_DOUBLE_EQ(number(row[std::size_t(channel) + 2]), record.Values[channel] / 1000.0) << i;
    }
  };
  const auto checkXy = [&](const std::vector<QStringList>& rows) {
    const int x = xyRecording->ChannelX();
    const int y = xyRecording->ChannelY();
    ASSERT_EQ(rows.size(), std::size_t(xyRecording->Count()) + 1);
    EXPECT_EQ(rows[0].join(';'), QStringLiteral("Ch%1/V;Ch%2/V").arg(x + 1).arg(y + 1));
    for (int i = 0; i < xyRecording->Count(); ++i) {
      const QStringList& row = rows[std::size_t(i) + 1];
      ASSERT_EQ(row.size(), 2) << i;
      EXPECT_DOUBLE_EQ(number(row[0]), xyRecording->PointAt(i)[std::size_t(x)] / 1000.0) << i;
      EXPECT_DOUBLE_EQ(number(row[1]), xyRecording->PointAt(i)[std::size_t(y)] / 1000.0) << i;
    }
  };
  const auto stopTime = [this] { Child<QPushButton>(time, "startStopButton")->click(); };
  struct Case {
    const char* name;
    std::function<void()> record;  // records and writes the file "german.csv"
    bool timePage;
  } cases[] = {
      {"time recording saved",
       [&] {
         StartTime(3);
         TimeTicks(40, 20ms);
         stopTime();
         Answer("german.csv", 1);
         SaveAs(*savers->Time);
       },
       true},
      {"readings beyond the box's range saved",
       [&] {
         RecordTime({{{-5, 0, 4096, 99999, 1, 10, 100, 4095}, 0}, {{-1234, 1, 2, 3, 4, 5, 6, 7}, 86399999}});
         Answer("german.csv", 1);
         SaveAs(*savers->Time);
       },
       true},
      {"time recording written along from its middle",
       [&] {
         StartTime(3);
         TimeTicks(7, 20ms);
         Answer("german.csv", 1);
         savers->TimeWriteAlong->Action->trigger();
         EXPECT_EQ(questions.back().filters,
                   QStringList({"CSV (*.csv)", "CSV (Semikolon, Dezimalkomma) (*.csv)"}));
         TimeTicks(30, 20ms);
         stopTime();
       },
       true},
      {"XY recording saved, channel 5 against channel 2",
       [&] {
         Drag(Child<StepSlider>(xy, "xChannelSlider"), 4);
         Child<QPushButton>(xy, "startStopButton")->click();
         XyTicks(30);
         Child<QPushButton>(xy, "startStopButton")->click();
         Answer("german.csv", 1);
         SaveAs(*savers->Xy);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindow();
    std::filesystem::remove(files / "german.csv");
    c.record();
    EXPECT_TRUE(warnings.empty());
    if (c.timePage) {
      checkTime(table("german.csv"));
    } else {
      ASSERT_GT(xyRecording->Count(), 10);
      checkXy(table("german.csv"));
    }
    if (savers->TimeWriteAlong->IsOn()) savers->TimeWriteAlong->Action->trigger();
  }
}

// A directory, a read-only place, a full disk or a file of another kind: the message names the file
// and the reason in German, the recording stays whole and unsaved, and a running recording goes on.
TEST_F(SaveRecordingTest, AFailingFileIsToldAndTheRecordingKept) {
  std::filesystem::create_directory(files / "folder");
  std::filesystem::create_directory(files / "readonly");
  std::filesystem::permissions(files / "readonly",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const ScopedFilePermissionChecks checks;
  StartTime(3);
  TimeTicks(10, 20ms);
  const std::vector<TimeRow> before = TimeRows(timeRecording->Samples());

  WriteAll(files / "points.csv", "utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Ch6/V,Ch7/V,Ch8/V\n");
  struct Failing {
    QString path;
    bool writeAlong;
    int filter;
    QString reason;
  };
  std::vector<Failing> failing = {
      {Path("folder"), false, 0, "Das ist ein Ordner."},
      {Path("missing/a.csv"), false, 0,
       "Die Datei lässt sich nicht anlegen: der Ordner ist nicht vorhanden."},
      {Path("folder"), true, 0, ": es ist ein Verzeichnis."},
      {Path("points.csv"), true, 1,
       ": die Datei hat eine andere Kopfzeile (andere Spalten, Einheiten oder Trennzeichen?) und bleibt, wie "
       "sie ist."},
  };
  // A folder's mode bits and /dev/full are POSIX's: Windows' folders take files whatever their
  // read-only attribute says, and it has no device that is always full.
#ifndef _WIN32
  failing.push_back({Path("readonly/a.csv"), false, 0,
                     "Die Datei lässt sich nicht anlegen: Zugriff verweigert (keine Schreibberechtigung)."});
  failing.push_back({Path("readonly/a.csv"), true, 0, ": Zugriff verweigert (keine Schreibberechtigung)."});
  failing.push_back({"/dev/full", true, 0, ": der Datenträger ist voll."});
#endif
  for (const auto& f : failing) {
    SCOPED_TRACE(f.path.toStdString());
    warnings.clear();
    answers.push_back({f.path, f.filter});
    if (f.writeAlong) {
      savers->TimeWriteAlong->Action->trigger();
    } else {
      SaveAs(*savers->Time);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].contains(QDir::toNativeSeparators(f.path))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(f.reason)) << warnings[0].toStdString();
    EXPECT_FALSE(savers->TimeWriteAlong->IsOn());
    EXPECT_FALSE(savers->TimeWriteAlong->Action->isChecked());
    EXPECT_EQ(TimeRows(timeRecording->Samples()), before);
  }
  EXPECT_EQ(Read("points.csv"), "utc,t/s,Ch1/V,Ch2/V,Ch3/V,Ch4/V,Ch5/V,Ch6/V,Ch7/V,Ch8/V\n");
  TimeTicks(1, 20ms);
  EXPECT_TRUE(TimeRuns());
  EXPECT_EQ(timeRecording->Count(), 11);
  Child<QPushButton>(time, "startStopButton")->click();
  EXPECT_TRUE(savers->Time->HoldsUnsaved());
}

TEST_F(SaveRecordingTest, KeysAndTheRightClickOnThePages) {
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  for (auto [page, saver, focus] :
       {std::tuple{1, savers->Time.get(), static_cast<QWidget*>(ChannelBox(time, 2))},
        std::tuple{2, savers->Xy.get(), static_cast<QWidget*>(Child<StepSlider>(xy, "xChannelSlider"))}}) {
    SCOPED_TRACE(page);
    form->Pages->setCurrentIndex(page);
    focus->setFocus();
    QMenu& menu = *saver->Menu;
    QStringList entries;
    for (const QAction* action : menu.actions())
      if (!action->isSeparator()) entries << action->text();
    QStringList expected = {"Kopieren als Text", "Speichern unter …", "Bild speichern …"};
    if (page == 1)
      expected << "In Datei mitschreiben …"
               << "Farben je Kanal";
    expected << (page == 1 ? "Ganze Aufzeichnung" : "Ganze Achsen") << "Y an die Daten anpassen"
             << "Y vergrößern"
             << "Y verkleinern"
             << "Y nach oben"
             << "Y nach unten";
    if (page == 1) expected << "Messwerte";
    expected << "Kanäle …";
    EXPECT_EQ(entries, expected);

    questions.clear();
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].caption, "Speichern unter");

    QTest::keyClick(focus, Qt::Key_Menu);
    EXPECT_TRUE(menu.isVisible());
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Down);  // "Speichern unter …"
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_FALSE(menu.isVisible());
    ASSERT_EQ(questions.size(), 2u);

    TDiagram& diagram = *(page == 1 ? time->Diagram() : xy->Diagram());
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(100, 80),
                                 diagram.mapToGlobal(QPoint(100, 80)));
    QApplication::sendEvent(&diagram, &rightClick);
    EXPECT_TRUE(menu.isVisible());
    menu.close();

    // Ctrl+C: what the copy button copies.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              page == 1 ? QString("t/s\tCh1/V\tCh2/V\tCh3/V\tCh4/V\tCh5/V\tCh6/V\tCh7/V\tCh8/V")
                        : QString("Ch1 in V\tCh2 in V\r\n"));
  }
}

// Right after a page is chosen by its tab, with the mouse or with Alt and the tab's letter, each key
// of the page works wherever the focus has gone, and none works on a page that does not have it.
TEST_F(SaveRecordingTest, EachKeyWorksRightAfterChoosingItsPage) {
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTabBar& tabs = *form->Pages->tabBar();
  enum class Effect { Copied, SaveAsked, MenuShown };
  struct Key {
    const char* name;
    QKeyCombination key;
    Effect effect;
  } keys[] = {{"Ctrl+C", Qt::CTRL | Qt::Key_C, Effect::Copied},
              {"Ctrl+S", Qt::CTRL | Qt::Key_S, Effect::SaveAsked},
              {"menu key", QKeyCombination(Qt::Key_Menu), Effect::MenuShown},
              {"Shift+F10", Qt::SHIFT | Qt::Key_F10, Effect::MenuShown}};
  struct Page {
    int index;
    Qt::Key letter;  // with Alt
    RecordingSaver* saver;
    QWidget* focusBefore;  // where the focus is on the page left
    QString text;          // what Ctrl+C copies
  } pages[] = {{0, Qt::Key_Udiaeresis, nullptr, ChannelBox(time, 2), {}},
               {1, Qt::Key_Z, savers->Time.get(), Child<StepSlider>(xy, "yChannelSlider"),
                "t/s\tCh1/V\tCh2/V\tCh3/V\tCh4/V\tCh5/V\tCh6/V\tCh7/V\tCh8/V"},
               {2, Qt::Key_X, savers->Xy.get(), ChannelBox(time, 2), "Ch1 in V\tCh2 in V\r\n"}};
  for (const Page& page : pages) {
    for (const bool byMouse : {true, false}) {
      for (const bool fromTabRow : {true, false}) {
        for (const Key& key : keys) {
          SCOPED_TRACE(QStringLiteral("page %1, %2, focus on %3, %4")
                           .arg(page.index)
                           .arg(byMouse ? "tab clicked" : "Alt and its letter")
                           .arg(fromTabRow ? "the tab row" : "the page left")
                           .arg(key.name)
                           .toStdString());
          // Another page with the focus on its tab or on one of its controls, then this page chosen.
          form->Pages->setCurrentIndex(page.index == 1 ? 2 : 1);
          if (fromTabRow) {
            tabs.setFocus();
          } else {
            page.focusBefore->setFocus();
          }
          if (byMouse) {
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(page.index).center());
          } else {
            QTest::keyClick(QApplication::focusWidget(), page.letter, Qt::AltModifier);
          }
          ASSERT_EQ(form->Pages->currentIndex(), page.index);

          questions.clear();
          QGuiApplication::clipboard()->setText(QStringLiteral("before"));
          QWidget* focus = QApplication::focusWidget();
          QTest::keyClick(focus ? focus : form.get(), key.key.key(), key.key.keyboardModifiers());
          QMenu* shown = nullptr;
          for (RecordingSaver* saver : {savers->Time.get(), savers->Xy.get()})
            if (saver->Menu->isVisible()) shown = saver->Menu;
          if (shown) shown->close();

          EXPECT_EQ(QGuiApplication::clipboard()->text(),
                    key.effect == Effect::Copied && page.saver ? page.text : QStringLiteral("before"));
          ASSERT_EQ(questions.size(), key.effect == Effect::SaveAsked && page.saver ? 1u : 0u);
          if (!questions.empty()) {
            EXPECT_TRUE(questions[0].proposedPath.contains("/" + page.saver->Page().name + " "));
          }
          EXPECT_EQ(shown, key.effect == Effect::MenuShown && page.saver ? page.saver->Menu : nullptr);
        }
      }
    }
  }
}

// The question comes when a recording runs or holds samples that were neither copied, saved nor
// written along, once for both pages; otherwise the window closes without it.
TEST_F(SaveRecordingTest, TheCloseQuestionComesExactlyWhenSomethingWouldBeLost) {
  // Whether the window asks on a desktop whose clipboard outlives the program (a clipboard manager
  // runs) and on one whose clipboard goes with it.
  struct Asks {
    bool withSaver;
    bool withoutSaver;
  };
  constexpr Asks always{true, true};
  constexpr Asks never{false, false};
  constexpr Asks unlessTheClipboardIsKept{false, true};
  struct Case {
    const char* name;
    std::function<void()> make;
    Asks asks;
  };
  const auto recordTime = [this] {
    StartTime(3);
    TimeTicks(10, 20ms);
  };
  const auto stopTime = [this] { Child<QPushButton>(time, "startStopButton")->click(); };
  const auto recordXy = [this] {
    Child<QPushButton>(xy, "startStopButton")->click();
    XyTicks(10);
    Child<QPushButton>(xy, "startStopButton")->click();
  };
  const auto copyTime = [this] { time->CopyButton()->click(); };
  const auto copyXy = [this] { xy->CopyButton()->click(); };
  const Case cases[] = {
      {"nothing recorded", [] {}, never},
      {"a time recording runs, without samples yet", [this] { StartTime(3); }, always},
      {"a time recording runs", recordTime, always},
      {"an XY recording runs", [this] { Child<QPushButton>(xy, "startStopButton")->click(); }, always},
      {"a finished time recording", [&] { recordTime(), stopTime(); }, always},
      {"copied", [&] { recordTime(), stopTime(), copyTime(); }, unlessTheClipboardIsKept},
      {"copied, then more samples", [&] { recordTime(), copyTime(), TimeTicks(1, 20ms), stopTime(); },
       always},
      {"copied, then something else copied elsewhere",
       [&] { recordTime(), stopTime(), copyTime(), QGuiApplication::clipboard()->setText("other"); }, always},
      {"copied, then the other page copied",
       [&] { recordTime(), stopTime(), copyTime(), recordXy(), copyXy(); }, always},
      {"saved", [&] { recordTime(), stopTime(), Answer("a.txt", 2), SaveAs(*savers->Time); }, never},
      {"copied and saved",
       [&] { recordTime(), stopTime(), copyTime(), Answer("a.csv"), SaveAs(*savers->Time); }, never},
      {"only its picture saved",
       [&] {
         recordTime(), stopTime(), Answer("a.png");
         savers->Time->PictureAction->trigger();
       },
       always},
      {"written along",
       [&] {
         Answer("along.csv");
         savers->TimeWriteAlong->Action->trigger();
         recordTime(), stopTime();
       },
       never},
      {"started with nothing and stopped", [&] { StartTime(3), stopTime(); }, never},
      {"a finished XY recording", recordXy, always},
      {"an XY recording copied", [&] { recordXy(), copyXy(); }, unlessTheClipboardIsKept},
      {"both pages unsaved, asked once", [&] { recordTime(), stopTime(), recordXy(); }, always},
      {"the copy of an earlier recording",
       [&] { recordTime(), stopTime(), copyTime(), recordTime(), stopTime(); }, always},
  };
  for (const bool saver : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) +
                   (saver ? ", with a clipboard saver" : ", without a clipboard saver"));
      FreshWindow();
      savers->Context.ClipboardOutlivesProgram = [saver] { return saver; };
      c.make();
      const bool asks = saver ? c.asks.withSaver : c.asks.withoutSaver;
      closeQuestions = 0;
      closeAnswer = CloseAnswer::Cancel;
      EXPECT_EQ(Closes(), !asks);  // "Abbrechen" keeps the window
      EXPECT_EQ(closeQuestions, asks ? 1 : 0);
      if (asks) {
        closeAnswer = CloseAnswer::Discard;
        EXPECT_TRUE(form->close());  // "Verwerfen" closes it
      }
    }
  }
}

// "Speichern …" saves each recording not kept yet, each into a file of its own, then closes; a
// running one ends when its file is chosen, so that the file holds all of it. A save cancelled or
// failed keeps the window open, and what was saved stays saved.
TEST_F(SaveRecordingTest, TheCloseQuestionSavesAndThenCloses) {
  Child<QPushButton>(xy, "startStopButton")->click();
  XyTicks(10);
  Child<QPushButton>(xy, "startStopButton")->click();
  StartTime(3);
  TimeTicks(10, 20ms);
  closeAnswer = CloseAnswer::Save;
  const auto file = [this](RecordingSaver& saver) {
    return saver.Page().recording->Csv(DecimalStyle::Point).toStdString();
  };

  EXPECT_FALSE(Closes());  // the time recording's dialog cancelled
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_TRUE(TimeRuns());

  Answer("time.csv");  // and the XY recording's dialog cancelled
  TimeTicks(5, 20ms);
  EXPECT_FALSE(Closes());
  EXPECT_EQ(questions.size(), 3u);
  EXPECT_FALSE(TimeRuns());
  EXPECT_EQ(timeRecording->Count(), 15);
  EXPECT_EQ(Read("time.csv"), file(*savers->Time));

  Answer("missing/xy.csv");  // cannot be written
  EXPECT_FALSE(Closes());
  EXPECT_EQ(questions.size(), 4u);  // the time recording is kept
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].contains(QDir::toNativeSeparators(Path("missing/xy.csv"))))
      << warnings[0].toStdString();

  Answer("xy.csv");
  EXPECT_TRUE(Closes());
  EXPECT_EQ(Read("xy.csv"), file(*savers->Xy));
  EXPECT_EQ(closeQuestions, 4);
}

// The window system's save dialog, worked by the user a moment after it opened.
SaveAnswer UseSaveDialog(QWidget* parent, const SaveQuestion& question,
                         const std::function<void(QFileDialog&)>& user) {
  QTimer::singleShot(100, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    user(*dialog);
  });
  return UserDialogs::Standard().AskSaveFile(parent, question);
}

// The keys go where the focus is, as the keyboard's do.
void TypeAndEnter(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClicks(focus, text);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Every save dialog takes a name typed at once, into its name field, whatever the dialog before was
// left with; a typed extension of an offered type chooses that type in the list.
TEST_F(SaveRecordingTest, EachSaveDialogTakesTheTypedNameAndItsType) {
  form->show();
  std::ofstream(files / "a.csv") << "a";
  const SaveQuestion question{
      "Speichern unter", Path("proposed.csv"), {CsvFilter(), TextFilter(), SigrokFilter()}, true};
  const struct {
    const char* before;  // what the user did in the dialog left with Escape
    std::function<void(QFileDialog&)> leave;
  } cases[] = {
      {"nothing", [](QFileDialog&) {}},
      {"a file of the list chosen",
       [](QFileDialog& dialog) {
         auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
         ASSERT_NE(list, nullptr);
         list->setFocus(Qt::MouseFocusReason);
         QTest::keyClick(list, Qt::Key_Down);
       }},
      {"the type list reached with Tab",
       [](QFileDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    const SaveAnswer left = UseSaveDialog(form.get(), question, [&](QFileDialog& dialog) {
      c.leave(dialog);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(left.path, QString());
    const SaveAnswer typed = UseSaveDialog(form.get(), question, [](QFileDialog&) { TypeAndEnter("typed"); });
    EXPECT_EQ(typed.path, Path("typed.csv"));
    EXPECT_EQ(typed.filter, 0);
  }
  QString shownType;
  const SaveAnswer session = UseSaveDialog(form.get(), question, [&](QFileDialog& dialog) {
    QTest::keyClicks(QApplication::focusWidget(), "x.sr");
    shownType = dialog.selectedNameFilter();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  EXPECT_EQ(shownType, SigrokFilter());
  EXPECT_EQ(session.path, Path("x.sr"));
  EXPECT_EQ(session.filter, 2);
}

// A name's extension of an offered type chooses that type, whichever the list showed, as a native
// dialog may leave it; another extension, or none, keeps the type chosen.
TEST_F(SaveRecordingTest, TheNamesExtensionChoosesTheTypeSaved) {
  RecordTwoTimeSamples(3);
  const auto saved = [this](const std::string& name, int filter) {
    Answer(name, filter);
    SaveAs(*savers->Time);
    return Read(name);
  };
  const std::string csv = saved("ref.csv", 0), german = saved("ref-de.csv", 1), text = saved("ref.txt", 2);
  const struct {
    const char* name;
    int chosen;
    const std::string* bytes;  // nullptr: a sigrok session
  } cases[] = {
      {"x.sr", 0, nullptr}, {"x.SR", 2, nullptr}, {"x.txt", 1, &text}, {"x.csv", 1, &german},
      {"y.csv", 2, &csv},   {"x.dat", 2, &text},  {"x.dat", 0, &csv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " chosen as " + std::to_string(c.chosen));
    const std::string bytes = saved(c.name, c.chosen);
    if (c.bytes)
      EXPECT_EQ(bytes, *c.bytes);
    else
      EXPECT_TRUE(bytes.starts_with("PK\x03\x04")) << bytes.substr(0, 40);  // a zip, as sigrok reads it
    std::filesystem::remove(files / c.name);
  }
  EXPECT_TRUE(warnings.empty());
}

// The window system's close question offers the three answers; Escape and Enter keep the window.
TEST_F(SaveRecordingTest, TheCloseQuestionOffersSaving) {
  const UserDialogs standard = UserDialogs::Standard();
  const auto answer = [&](const std::function<void(QMessageBox&)>& user) {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), "Aufzeichnung verwerfen?");
      QStringList captions;
      for (QAbstractButton* button : box->buttons()) captions << button->text();
      captions.sort();
      EXPECT_EQ(captions, QStringList({"Abbrechen", "Speichern …", "Verwerfen"}));
      user(*box);
    });
    return standard.AskBeforeClosing(form.get());
  };
  form->show();
  const auto click = [](const char* caption) {
    return [caption](QMessageBox& box) {
      for (QAbstractButton* button : box.buttons())
        if (button->text() == QString::fromUtf8(caption)) QTest::mouseClick(button, Qt::LeftButton);
    };
  };
  EXPECT_EQ(answer(click("Speichern …")), CloseAnswer::Save);
  EXPECT_EQ(answer(click("Verwerfen")), CloseAnswer::Discard);
  EXPECT_EQ(answer(click("Abbrechen")), CloseAnswer::Cancel);
  EXPECT_EQ(answer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }), CloseAnswer::Cancel);
  EXPECT_EQ(answer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }), CloseAnswer::Cancel);
}

TEST_F(SaveRecordingTest, TheProgressSectionsCount) {
  QLabel& timeSection = *savers->TimeProgressSection;
  QLabel& xySection = *savers->XyProgressSection;
  form->show();
  const QString described = form->StatusText();
  EXPECT_FALSE(timeSection.isVisible());
  EXPECT_FALSE(xySection.isVisible());

  // 24 hours, 1500 samples, one each 57.6 s: the first comes 57.6 s after Start, and the section
  // counts from Start and says how long the first sample is still away.
  StartTime(22);
  EXPECT_TRUE(timeSection.isVisible());
  EXPECT_EQ(timeSection.text(), "Zeit 0:00:00 von 24:00:00 · 0 von 1500 · erster Messwert in 0:00:58");
  now += 30s;
  savers->ShowProgress();  // the section's own second
  EXPECT_EQ(timeSection.text(), "Zeit 0:00:30 von 24:00:00 · 0 von 1500 · erster Messwert in 0:00:28");
  now += 27600ms;
  timeTick();  // the first sample
  TimeTicks(2, 57600ms);
  savers->ShowProgress();
  EXPECT_EQ(timeSection.text(), "Zeit 0:02:52 von 24:00:00 · 3 von 1500");
  now += 15s;
  savers->ShowProgress();
  EXPECT_EQ(timeSection.text(), "Zeit 0:03:07 von 24:00:00 · 3 von 1500");

  Child<QPushButton>(xy, "startStopButton")->click();
  EXPECT_EQ(xySection.text(), "XY 0:00:00 · 0 von 8190");
  XyTicks(12);  // the simulated signals move at every tick
  savers->ShowProgress();
  EXPECT_EQ(xySection.text(), QStringLiteral("XY 0:00:01 · %1 von 8190").arg(xyRecording->Count()));
  EXPECT_GT(xyRecording->Count(), 0);
  EXPECT_TRUE(timeSection.isVisible());
  EXPECT_EQ(form->StatusText(), described);  // the described text stays as it is

  Child<QPushButton>(time, "startStopButton")->click();
  EXPECT_FALSE(timeSection.isVisible());
  Child<QPushButton>(xy, "startStopButton")->click();
  EXPECT_FALSE(xySection.isVisible());
}

// Without the section's own second: each stored sample brings the count up to date, and the wait for
// the first sample goes with it.
TEST_F(SaveRecordingTest, TheProgressFollowsEachSample) {
  QLabel& timeSection = *savers->TimeProgressSection;
  form->show();
  const struct {
    int row;
    int samples;
    const char* shown;
  } cases[] = {
      {3, 30, "Zeit 0:00:00 von 0:00:10 · 30 von 500"},  // 0.6 s into 10 s
      {0, 49, "Zeit 0:00:00 von 0:00:01 · 49 von 50"},   // a 1-s recording, just before its end
      {0, 1, "Zeit 0:00:00 von 0:00:01 · 1 von 50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    StartTime(c.row);
    TimeTicks(c.samples, 20ms);
    EXPECT_EQ(timeSection.text(), c.shown);
    Child<QPushButton>(time, "startStopButton")->click();
  }

  QLabel& xySection = *savers->XyProgressSection;
  Child<QPushButton>(xy, "startStopButton")->click();
  XyTicks(5);  // the simulated signals move at every tick
  ASSERT_GT(xyRecording->Count(), 0);
  EXPECT_EQ(xySection.text(), QStringLiteral("XY 0:00:00 · %1 von 8190").arg(xyRecording->Count()));
  Child<QPushButton>(xy, "startStopButton")->click();
}

#ifndef _WIN32  // Windows has no limit on a process's file size to stand in for a full disk.
// On the real event loop and clock, with the window's own warning: the file written along to fails
// after a few rows, within a tick. The warning comes at once and stays; the recording goes on to
// its end, with every sample in the window, and the file keeps the whole rows written before.
TEST(SaveRecordingEventLoop, AWriteAlongThatFailsMidRecordingStopsNoSampling) {
  const Watchdog watchdog(20);  // a modal warning within the tick would never return
  RealTimeBox realTime;
  TempDirectory files;
  const QString path = QString::fromStdString((files / "along.csv").string());
  MainWindow form(realTime.link);
  form.show();
  TimePage& page = *form.TimeTab;
  const TimeRecording& recording = form.Time();
  form.Pages->setCurrentIndex(1);
  form.Saving->Context.Dialogs.AskSaveFile = [&](QWidget*, const SaveQuestion&) {
    return SaveAnswer{path, 0};
  };
  const ScopedFileSizeLimit limit(1000);                       // the header and about ten rows
  Child<QComboBox>(page, "durationList")->setCurrentIndex(0);  // 1 s, 50 samples at 20 ms
  Child<QPushButton>(page, "startStopButton")->click();
  form.Saving->TimeWriteAlong->Action->trigger();
  ASSERT_TRUE(form.Saving->TimeWriteAlong->IsOn());

  QEventLoop loop;
  QTimer poll;
  QElapsedTimer elapsed;
  elapsed.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!recording.Running() || elapsed.elapsed() > 5000) loop.quit();
  });
  poll.start(10);
  loop.exec();

  EXPECT_FALSE(recording.Running());  // ended by its own duration or count
  EXPECT_GE(recording.Count(), 40);
  EXPECT_FALSE(form.Saving->TimeWriteAlong->IsOn());
  const auto* warning = form.findChild<QMessageBox*>(QStringLiteral("Warning"));
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->isVisible());
  EXPECT_FALSE(warning->isModal());
  EXPECT_TRUE(warning->text().startsWith(QStringLiteral("In „%1“ kann nicht weiter mitgeschrieben werden: ")
                                             .arg(QDir::toNativeSeparators(path))))
      << warning->text().toStdString();
  EXPECT_TRUE(
      warning->text().contains(QStringLiteral("Die Aufzeichnung läuft weiter und bleibt erhalten: alle "
                                              "Messwerte stehen im Zeit-Diagramm")));

  // The file holds whole rows, the first of those the window holds; the window holds them all.
  const std::string written = ReadAll(files / "along.csv");
  const std::string all =
      TimeRecordingCsv(recording.Samples(), recording.ClockStartUtc(), DecimalStyle::Point).toStdString();
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), '\n');
  EXPECT_LT(written.size(), all.size());
  EXPECT_EQ(all.substr(0, written.size()), written);
  for (int i = 1; i < recording.Count(); ++i)
    EXPECT_GT(recording.Samples().Times().At(i), recording.Samples().Times().At(i - 1));
  EXPECT_TRUE(form.Saving->Time->HoldsUnsaved());
  form.Saving->Context.Dialogs.AskBeforeClosing = [](QWidget*) { return CloseAnswer::Discard; };
}
#endif

}  // namespace
