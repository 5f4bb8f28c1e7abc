// The file page as a user meets it: a file named on the command line, dropped on the window or
// chosen with Ctrl+O is read off the window's thread and drawn whole; a file that is not one of
// ours gives a message and leaves the page as it was; a long read can be stopped. The file shown is
// saved as a sigrok session that sigrok reads and the page opens again with the same samples.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <string>

#include "ChannelPen.h"
#include "Diagram.h"
#include "DiagramCursor.h"
#include "ElidedLabel.h"
#include "FileAxes.h"
#include "FilePage.h"
#include "LocalTimeZone.h"
#include "MainWindowFixture.h"
#include "MeasurementsTable.h"
#include "RecordingCsv.h"
#include "RecordingSavers.h"
#include "SigrokCli.h"
#include "StoreRows.h"

namespace {

class FilePageTest : public MainWindowTest {
 protected:
  // A log of `rows` rows at 10 ms of channels 1 and 8, with rows 300 to 399 missing and channel 8
  // at 4 V in row 700 only.
  std::string WriteLog(const std::string& name, int rows) const {
    const std::string path = (directory / name).string();
    std::ofstream out(path);
    out << "utc,t/s,Ch1/V,Ch8/V\n";
    for (int k = 0; k < rows; ++k) {
      if (k >= 300 && k < 400) continue;
      char line[96];
      std::snprintf(line, sizeof line, "2026-12-15T21:30:%02d.%03dZ,%d.%03d,%d.%03d,%s\n", k / 100 % 60,
                    k % 100 * 10, k / 100, k % 100 * 10, k % 4, k % 1000, k == 700 ? "4.000" : "1.000");
      out << line;
    }
    return path;
  }

  // Whether channel 8's colour stands at (t, volts) of the diagram, or a pixel beside it.
  static bool Ch8Lit(TDiagram& diagram, double t, double volts) {
    const QImage image = diagram.Image();
    const QPoint at(diagram.MapX(t), diagram.MapY(volts));
    for (int dx = -1; dx <= 1; ++dx)
      if ((image.pixel(at.x() + dx, at.y()) & 0xFFFFFF) == (FixedRgb(DefaultChannelPens[7]) & 0xFFFFFF))
        return true;
    return false;
  }

  // Waits until the page has ended its reading.
  static bool ReadingEnds(FilePage& page) {
    return QTest::qWaitFor([&page] { return !page.Reading(); }, 20000);
  }

  // Saves the file shown through Ctrl+Shift+S, answering the dialog with `name` in the test's
  // directory, and waits for the save to end; its error, empty when saved.
  QString SaveAs(FilePage& page, const QString& name) {
    page.Dialogs.AskSaveFile = [this, name](QWidget*, const SaveQuestion& question) {
      questions.push_back(question);
      return SaveAnswer{QDir(QString::fromStdString(directory.string())).filePath(name), 0};
    };
    QString error = QStringLiteral("not saved");
    bool saved = false;
    const auto connection =
        QObject::connect(&page, &FilePage::Saved, [&](const QString&, const QString& told) {
          error = told;
          saved = true;
        });
    form->Pages->setCurrentWidget(&page);
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return saved; }, 20000)) << name.toStdString();
    QObject::disconnect(connection);
    return error;
  }

  // Each channel's values, row by row.
  static std::vector<std::vector<float>> Values(const OpenedFile& samples) {
    std::vector<std::vector<float>> values(samples.channels.size());
    for (std::size_t c = 0; c < samples.channels.size(); ++c)
      for (std::size_t row = 0; row < samples.Rows(); ++row)
        values[c].push_back(static_cast<float>(samples.Values(c).At(row)));
    return values;
  }

  std::vector<QString> warnings;
  std::vector<SaveQuestion> questions;

  FilePage& Page() {
    form->FileTab->Dialogs.Warn = [this](QWidget*, const QString& text) { warnings.push_back(text); };
    return *form->FileTab;
  }
};

TEST_F(FilePageTest, ADroppedLogIsReadAndDrawnWholeWithItsGapAndItsSpike) {
  CreateForm();
  form->show();
  FilePage& page = Page();
  const std::string path = WriteLog("messung.csv", 1000);

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  // Dragged over the tabs and dropped: the window takes what its parts leave.
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form->Pages, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form->Pages, &drop);
  EXPECT_EQ(form->Pages->currentWidget(), &page);
  ASSERT_TRUE(ReadingEnds(page));
  ASSERT_TRUE(page.Samples());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(page.Samples()->Rows(), 900u);
  EXPECT_EQ(page.Samples()->GapsBefore(), std::vector<std::size_t>{300});
  EXPECT_TRUE(Child<QLabel>(page, "fileLabel")
                  ->text()
                  .startsWith(QStringLiteral("messung.csv · 0:00:10 · Ch1, Ch8")));

  // Channel 8 lies at 1 V but for its one spike; the gap's columns hold no curve.
  TDiagram& diagram = *page.Diagram();
  QTest::qWait(50);
  const auto lit = [&](double t, double volts) { return Ch8Lit(diagram, t, volts); };
  EXPECT_TRUE(lit(7.0, 4.0)) << "the spike";
  EXPECT_TRUE(lit(1.0, 1.0));
  EXPECT_FALSE(lit(3.5, 1.0)) << "joined across the gap";
  EXPECT_TRUE(lit(4.5, 1.0));
  EXPECT_EQ(diagram.Legend().size(), 2u);
  EXPECT_EQ(diagram.Legend()[1].Text, "Ch8");

  // The cursor reads the row nearest to the pointer (a pixel spans 18.5 ms), and the spike's.
  QTest::mouseMove(&diagram, QPoint(diagram.MapX(7.0), 200));
  const int near = page.Cursor()->Index();
  EXPECT_NEAR(page.Samples()->Times().At(static_cast<std::size_t>(near)), 7000, 10);
  {
    const LocalTimeZone zone;
    page.Cursor()->SetIndex(600);  // rows 300 to 399 are missing: the row of 7 s
    EXPECT_EQ(page.Cursor()->Texts()[0].Text, "t = 7.000 s");
    EXPECT_EQ(page.Cursor()->Texts()[1].Text, "15.12.2026 22:30:07.000");  // 21:30 UTC in Berlin
    EXPECT_EQ(page.Cursor()->Texts()[2].Text, "Ch1 = 0.700 V");
    EXPECT_EQ(page.Cursor()->Texts()[3].Text, "Ch8 = 4.000 V");
  }
  // Zoomed in twice about the spike: a quarter of the file, the spike still drawn.
  Child<TDiagram>(page, "fileDiagram")->setFocus();
  QWheelEvent wheel(QPointF(diagram.MapX(7.0), 150), diagram.mapToGlobal(QPointF(diagram.MapX(7.0), 150)),
                    QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&diagram, &wheel);
  QCoreApplication::processEvents();
  EXPECT_NEAR(diagram.ShownXmax() - diagram.ShownXmin(), 9.99 / 4, 1e-9);
  EXPECT_TRUE(lit(7.0, 4.0)) << "the spike, zoomed";
}

// A long log is zoomed, by the wheel and by the keys, down to ten of its rows (a share of the
// whole would leave many seconds), drawn there from sample to sample with its spike and its gap,
// and shown whole again with Home.
TEST_F(FilePageTest, ALongLogZoomsDownToTenRowsAndBackWithHome) {
  CreateForm();
  form->show();
  FilePage& page = Page();
  form->Pages->setCurrentWidget(&page);
  page.Open(QString::fromStdString(WriteLog("lang.csv", 400000)));
  ASSERT_TRUE(ReadingEnds(page));
  TDiagram& diagram = *page.Diagram();
  diagram.setFocus();
  QTest::qWait(50);
  const double whole = 3999.99, narrowest = 0.1;  // ten rows at 10 ms
  const auto span = [&] { return diagram.ShownXmax() - diagram.ShownXmin(); };
  const auto lit = [&](double t, double volts) { return Ch8Lit(diagram, t, volts); };
  // Wheel notches, each with the pointer over t, far more than it takes; t keeps its place near the
  // left edge, and two steps to the left by a quarter bring it to the middle.
  const auto zoomAt = [&](double t, int notches) {
    for (int k = 0; k < notches; ++k) {
      const QPointF at(diagram.MapX(t), 150);
      QWheelEvent wheel(at, diagram.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(&diagram, &wheel);
      QCoreApplication::processEvents();
    }
    QTest::keyClick(&diagram, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&diagram, Qt::Key_Left, Qt::ShiftModifier);
  };

  zoomAt(7.0, 40);
  EXPECT_NEAR(span(), narrowest, 1e-9);
  EXPECT_NEAR(diagram.ShownXmin(), 7.0 - narrowest / 2, 0.002);
  EXPECT_EQ(diagram.Scale().ScaleXstep, span() / 10);
  // Channel 8's spike, and the lines to it from the rows beside it, halfway up.
  EXPECT_TRUE(lit(7.0, 4.0)) << "the spike";
  EXPECT_TRUE(lit(6.995, 2.5)) << "rising to it";
  EXPECT_TRUE(lit(7.005, 2.5)) << "falling from it";
  EXPECT_TRUE(lit(6.97, 1.0));
  // The cursor steps from row to row here.
  QTest::mouseMove(&diagram, QPoint(diagram.MapX(7.0), 200));
  ASSERT_FALSE(page.Cursor()->Texts().empty());
  EXPECT_EQ(page.Cursor()->Texts()[0].Text, "t = 7.000 s");
  QTest::keyClick(&diagram, Qt::Key_Right);
  EXPECT_EQ(page.Cursor()->Texts()[0].Text, "t = 7.010 s");
  QTest::keyClick(&diagram, Qt::Key_Plus);
  EXPECT_NEAR(span(), narrowest, 1e-9) << "no deeper";

  QTest::keyClick(&diagram, Qt::Key_Home);
  EXPECT_FALSE(diagram.XZoomed());
  EXPECT_EQ(diagram.ShownXmax(), whole);

  // The keys zoom about the middle, down to the same ten rows, and pan by a quarter of them.
  for (int k = 0; k < 40; ++k) QTest::keyClick(&diagram, Qt::Key_Plus);
  EXPECT_NEAR(span(), narrowest, 1e-9);
  EXPECT_NEAR(diagram.ShownXmin(), (whole - narrowest) / 2, 1e-6);
  QTest::keyClick(&diagram, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_NEAR(diagram.ShownXmin(), (whole - narrowest) / 2 + narrowest / 4, 1e-6);
  QTest::keyClick(&diagram, Qt::Key_Home);
  EXPECT_FALSE(diagram.XZoomed());

  // Rows 300 to 399 are missing: at the gap's edge the curve ends at its last row.
  zoomAt(2.99, 40);
  ASSERT_NEAR(span(), narrowest, 1e-9);
  EXPECT_TRUE(lit(2.96, 1.0));
  EXPECT_FALSE(lit(2.995, 1.0)) << "joined across the gap";
  EXPECT_FALSE(lit(3.02, 1.0)) << "joined across the gap";
  QTest::keyClick(&diagram, Qt::Key_Home);
  EXPECT_FALSE(diagram.XZoomed());
}
// The measurements table (Ctrl+M) gives each shown channel's figures over the visible range, in
// its name and unit and the session's decimal style; it follows a zoom; Ctrl+C in it copies it as
// text. Hidden again, the page is as it was before it was shown.
TEST_F(FilePageTest, TheMeasurementsTableGivesTheVisibleRowsFigures) {
  constexpr int kSamplesColumn = 9;
  CreateForm();
  form->resize(900, 600);
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  FilePage& page = Page();
  form->Pages->setCurrentWidget(&page);
  page.Open(QString::fromStdString(WriteLog("messung.csv", 1000)));
  ASSERT_TRUE(ReadingEnds(page));
  QTest::qWait(50);
  const QImage without = page.grab().toImage();
  MeasurementsTable& table = *page.Measurements();
  EXPECT_FALSE(table.isVisible());

  QTest::keyClick(page.Diagram(), Qt::Key_M, Qt::ControlModifier);
  QTest::qWait(50);
  ASSERT_TRUE(table.isVisible());
  ASSERT_EQ(table.rowCount(), 2);
  // Ch1 runs from 0 to 3.999 V, the 100 rows missing left out; Ch8 is 1 V with one row at 4 V.
  const auto cells = [&table](int row) {
    QStringList texts;
    for (int k = 0; k < table.columnCount(); ++k) texts << table.item(row, k)->text();
    return texts;
  };
  EXPECT_EQ(cells(1), QStringList({"Ch8", "1.000 V", "4.000 V", "3.000 V", "1.0033 V", "1.0083 V", "0.0999 V",
                                   "", "", "900", "1"}));
  EXPECT_EQ(cells(0)[kSamplesColumn], "900");
  EXPECT_EQ(cells(0)[1], "0.000 V");
  EXPECT_EQ(cells(0)[2], "3.999 V");

  {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    page.Diagram()->update();
    QTest::qWait(50);
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    QLocale::setDefault(saved);
  }
  const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
  ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
  EXPECT_EQ(lines[0],
            "Kanal\tEinheit\tMinimum\tMaximum\tSpitze-Spitze\tMittelwert\tEffektivwert\tStandardabw.\t"
            "Frequenz/Hz\tPeriode/s\tWerte\tLücken");
  EXPECT_EQ(lines[2], "Ch8\tV\t1,000\t4,000\t3,000\t1,0033\t1,0083\t0,0999\t\t\t900\t1");
  EXPECT_EQ(lines[3], "");

  // Zoomed in about the spike: a quarter of the file, the spike in it.
  TDiagram& diagram = *page.Diagram();
  QWheelEvent wheel(QPointF(diagram.MapX(7.0), 150), diagram.mapToGlobal(QPointF(diagram.MapX(7.0), 150)),
                    QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&diagram, &wheel);
  QTest::qWait(50);
  const qulonglong rows = table.item(1, kSamplesColumn)->text().toULongLong();
  EXPECT_NEAR(static_cast<double>(rows), 250, 2);
  EXPECT_EQ(table.item(1, 2)->text(), "4.000 V");
  EXPECT_EQ(table.item(1, kSamplesColumn + 1)->text(), "0");  // the gap lies before
  QTest::keyClick(&diagram, Qt::Key_Home);

  QTest::keyClick(page.Diagram(), Qt::Key_M, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_FALSE(table.isVisible());
  EXPECT_EQ(page.grab().toImage(), without);
}

TEST_F(FilePageTest, AFileOfAnotherKindGivesAMessageAndTheShownFileStays) {
  CreateForm();
  form->show();
  FilePage& page = Page();
  page.Open(QString::fromStdString(WriteLog("gut.csv", 500)));
  ASSERT_TRUE(ReadingEnds(page));
  const QString shown = Child<QLabel>(page, "fileLabel")->text();

  std::ofstream(directory / "fremd.csv") << "Datum;Wert\n1;2\n";
  page.Open(QString::fromStdString((directory / "fremd.csv").string()));
  ASSERT_TRUE(ReadingEnds(page));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].contains(QString::fromUtf8("Zeile 1, Spalte 1: „Datum“")))
      << warnings[0].toStdString();
  EXPECT_EQ(page.Samples()->Rows(), 400u);
  EXPECT_EQ(Child<QLabel>(page, "fileLabel")->text(), shown);
}

// A file line longer than its room is cut in the middle, so that its end stays in view: the note
// of a torn last line ran off the edge behind eight channels with long names.
TEST_F(FilePageTest, ALongFileLineKeepsItsEndInView) {
  CreateForm();
  form->show();
  FilePage& page = Page();
  std::ofstream(directory / "lang.csv") << "t/s,Ch1/V,Vorlauf Heizkreis Nord/°C,Rücklauf Heizkreis Nord/°C\n"
                                           "0.000,1.000,100.0,90.0\n0.100,1.000,100.0,90.0\n0.2";
  page.Open(QString::fromStdString((directory / "lang.csv").string()));
  ASSERT_TRUE(ReadingEnds(page));
  auto* label = qobject_cast<ElidedLabel*>(Child<QLabel>(page, "fileLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().endsWith(QStringLiteral("nicht gelesen"))) << label->text().toStdString();
  EXPECT_TRUE(label->ShownText().endsWith(QStringLiteral("nicht gelesen")))
      << label->ShownText().toStdString();
  EXPECT_TRUE(label->ShownText().contains(QChar(0x2026)));
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->ShownText()), label->contentsRect().width());
}

TEST_F(FilePageTest, CtrlOAsksForTheFileAndAReadCanBeStopped) {
  CreateForm();
  form->show();
  FilePage& page = Page();
  const std::string path = WriteLog("lang.csv", 400000);
  int asked = 0;
  page.Dialogs.AskOpenFile = [&](QWidget*, const QString&, const QStringList& filters) {
    ++asked;
    EXPECT_TRUE(filters.join(QLatin1Char(' ')).contains(QStringLiteral("*.sr")));
    return QString::fromStdString(path);
  };
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(form->Pages->currentWidget(), &page);
  ASSERT_TRUE(page.Reading());
  Child<QPushButton>(page, "cancelReading")->click();
  ASSERT_TRUE(ReadingEnds(page));
  EXPECT_FALSE(page.Samples());
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(Child<QPushButton>(page, "cancelReading")->isVisible());
}

TEST_F(FilePageTest, ALogWithAGapIsSavedAsASigrokSessionThatReadsBackTheSame) {
  CreateForm();
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  FilePage& page = Page();
  page.Open(QString::fromStdString(WriteLog("messung.csv", 1000)));
  ASSERT_TRUE(ReadingEnds(page));
  const std::vector<std::vector<float>> logged = Values(*page.Samples());
  EXPECT_EQ(page.Diagram()->CaptionX(), "Uhrzeit");
  EXPECT_TRUE(page.Diagram()->XTicks);

  ASSERT_EQ(SaveAs(page, QStringLiteral("messung.sr")), QString());
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].proposedPath,
            QDir(QString::fromStdString(directory.string())).filePath("messung.sr"));
  EXPECT_EQ(questions[0].filters, QStringList{QStringLiteral("sigrok-Sitzung (*.sr)")});
  EXPECT_TRUE(warnings.empty());

  // 10 ms a row: 100 Hz, the hundred rows missing after 2.99 s held at that row's values.
  const auto rowOf = [](std::size_t sample) {
    return sample < 300 ? sample : sample < 400 ? 299 : sample - 100;
  };
  const QString saved = QDir(QString::fromStdString(directory.string())).filePath("messung.sr");
  const auto [showStatus, show] = SigrokCli({QStringLiteral("-i"), saved, QStringLiteral("--show")});
  ASSERT_EQ(showStatus, 0) << "sigrok-cli (Debian package sigrok-cli) is needed: " << show.toStdString();
  EXPECT_TRUE(show.contains(QStringLiteral("Samplerate: 100\n"))) << show.toStdString();
  EXPECT_TRUE(show.contains(QStringLiteral("- Ch1: analog"))) << show.toStdString();
  EXPECT_TRUE(show.contains(QStringLiteral("- Ch8: analog"))) << show.toStdString();
  EXPECT_TRUE(show.contains(QStringLiteral("Analog sample count: 1000"))) << show.toStdString();
  const auto [csvStatus, csv] =
      SigrokCli({QStringLiteral("-i"), saved, QStringLiteral("-O"), QStringLiteral("csv")});
  ASSERT_EQ(csvStatus, 0);
  const QStringList lines = SigrokCsvRows(csv, QStringLiteral("V DC,V DC"));
  ASSERT_EQ(lines.size(), 1000) << csv.left(2000).toStdString();
  for (std::size_t sample = 0; sample < 1000; ++sample) {
    const QStringList fields = lines[static_cast<qsizetype>(sample)].split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 2) << sample;
    for (std::size_t c = 0; c < 2; ++c) {
      const double expected = logged[c][rowOf(sample)];
      ASSERT_NEAR(fields[static_cast<qsizetype>(c)].toDouble(), expected,
                  1e-6 * std::max(1.0, std::abs(expected)))
          << sample << "," << c;
    }
  }

  // Opened again: the same samples, without a time of day, so the axis counts seconds. Saved again
  // from the diagram's menu, the session stays as it was.
  page.Open(saved);
  ASSERT_TRUE(ReadingEnds(page));
  ASSERT_EQ(page.Samples()->Rows(), 1000u);
  EXPECT_EQ(page.Samples()->channels[1].name, "Ch8");
  const std::vector<std::vector<float>> session = Values(*page.Samples());
  for (std::size_t c = 0; c < 2; ++c)
    for (std::size_t sample = 0; sample < 1000; ++sample)
      ASSERT_EQ(session[c][sample], logged[c][rowOf(sample)]) << sample << "," << c;
  EXPECT_EQ(page.Diagram()->CaptionX(), "t in s");
  EXPECT_FALSE(page.Diagram()->XTicks);

  page.Dialogs.AskSaveFile = [this](QWidget*, const SaveQuestion& question) {
    questions.push_back(question);
    return SaveAnswer{QDir(QString::fromStdString(directory.string())).filePath("wieder.sr"), 0};
  };
  bool savedAgain = false;
  QObject::connect(&page, &FilePage::Saved, [&] { savedAgain = true; });
  QMenu* menu = Child<QMenu>(page, "fileDiagramMenu");
  ASSERT_EQ(menu, page.Diagram()->PopupMenu());
  menu->actions().value(0)->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return savedAgain; }, 20000));
  page.Open(QDir(QString::fromStdString(directory.string())).filePath("wieder.sr"));
  ASSERT_TRUE(ReadingEnds(page));
  EXPECT_EQ(Values(*page.Samples()), session);
  EXPECT_EQ(page.Samples()->Times().At(999), 9990000);  // still 100 Hz, in microseconds
}

// The readout gives a value with the digits its file holds: a unit column's one decimal (285.2 is
// no 16-bit count of thousandths, so it is kept as a float), volts with their three, in either
// decimal style; and a session saved from it, which keeps floats, with the float's own digits.
TEST_F(FilePageTest, TheReadoutShowsTheDigitsTheFileHolds) {
  CreateForm();
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  FilePage& page = Page();
  std::ofstream(directory / "einheiten.csv") << "utc,t/s,Ch1/V,Vorlauf/°C,Druck/bar\n"
                                                "2026-12-15T21:30:00.000Z,0.000,2.852,285.2,2.5\n"
                                                "2026-12-15T21:30:00.010Z,0.010,1.500,150.0,-0.5\n"
                                                "2026-12-15T21:30:00.020Z,0.020,0.007,-12.3,12.0\n";
  std::ofstream(directory / "komma.csv") << "utc;t/s;Ch1/V;Vorlauf/°C\n"
                                            "2026-12-15T21:30:00.000Z;0,000;2,852;285,2\n";
  const auto readout = [&](int row) {
    page.Cursor()->SetIndex(row);
    QStringList values;
    for (const LegendEntry& item : page.Cursor()->Texts())
      if (item.Text.contains(QLatin1Char('=')) && !item.Text.startsWith(QStringLiteral("t =")))
        values << item.Text;
    return values.join(QStringLiteral(" | ")).toStdString();
  };
  page.Open(QString::fromStdString((directory / "einheiten.csv").string()));
  ASSERT_TRUE(ReadingEnds(page));
  EXPECT_EQ(readout(0), "Ch1 = 2.852 V | Vorlauf = 285.2 °C | Druck = 2.5 bar");
  EXPECT_EQ(readout(1), "Ch1 = 1.500 V | Vorlauf = 150.0 °C | Druck = -0.5 bar");
  EXPECT_EQ(readout(2), "Ch1 = 0.007 V | Vorlauf = -12.3 °C | Druck = 12.0 bar");
  page.Open(QString::fromStdString((directory / "komma.csv").string()));
  ASSERT_TRUE(ReadingEnds(page));
  EXPECT_EQ(readout(0), "Ch1 = 2.852 V | Vorlauf = 285.2 °C");

  page.Open(QString::fromStdString((directory / "einheiten.csv").string()));
  ASSERT_TRUE(ReadingEnds(page));
  ASSERT_EQ(SaveAs(page, QStringLiteral("einheiten.sr")), QString());
  page.Open(QDir(QString::fromStdString(directory.string())).filePath("einheiten.sr"));
  ASSERT_TRUE(ReadingEnds(page));
  const std::string session = readout(0);
  EXPECT_NE(session.find(" = 2.852 "), std::string::npos) << session;
  EXPECT_NE(session.find(" = 285.2 "), std::string::npos) << session;
  EXPECT_NE(session.find(" = 2.500 "), std::string::npos) << session;
  EXPECT_NE(readout(2).find(" = -12.3 "), std::string::npos) << readout(2);
}

// A file of 0.29 s without a time of day: its seconds axis has grid lines at round values, each
// labelled with the decimals its step needs, so that no two labels read alike.
TEST_F(FilePageTest, AShortFileLabelsItsSecondsWithTheDecimalsTheirStepNeeds) {
  CreateForm();
  form->show();
  FilePage& page = Page();
  form->Pages->setCurrentWidget(&page);
  {
    std::ofstream out(directory / "kurz.csv");
    out << "t/s,Ch1/V\n";
    for (int k = 0; k < 30; ++k) out << "0." << std::setw(3) << std::setfill('0') << k * 10 << ",1.000\n";
  }
  page.Open(QString::fromStdString((directory / "kurz.csv").string()));
  ASSERT_TRUE(ReadingEnds(page));
  TDiagram& diagram = *page.Diagram();
  diagram.Repaint();
  const TDiagramScale& scale = diagram.Scale();
  EXPECT_DOUBLE_EQ(scale.ScaleXstep, 0.05);
  // Each label's cell under its grid line, compared with every other one.
  const QImage image = diagram.Image();
  const int top = scale.PlotTop + scale.PlotHeight + 4;
  std::vector<QImage> labels;
  for (double t = 0; t < 0.29; t += 0.05) labels.push_back(image.copy(diagram.MapX(t) - 16, top, 32, 14));
  ASSERT_EQ(labels.size(), 6u);
  for (std::size_t a = 0; a < labels.size(); ++a)
    for (std::size_t b = a + 1; b < labels.size(); ++b)
      EXPECT_NE(labels[a], labels[b]) << "the labels at " << a * 0.05 << " s and " << b * 0.05 << " s";
}

// Values and times as far out as the reader takes them (±9.5e37 V, 2e10 s): labelled and read
// in the exponent form, since fixed-point's 11 to 39 digits run together under the X axis, reach
// out of the diagram beside the Y axis and fill the readout; the readout in either decimal style.
TEST_F(FilePageTest, ExtremeValuesAndTimesTakeTheExponentForm) {
  CreateForm();
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  FilePage& page = Page();
  form->Pages->setCurrentWidget(&page);
  std::ofstream(directory / "fern.csv") << "t/s,Ch1/V\n-1e10,-9.5e37\n0,0\n1.25e9,9.5e37\n1e10,1\n";
  page.Open(QString::fromStdString((directory / "fern.csv").string()));
  ASSERT_TRUE(ReadingEnds(page));
  ASSERT_TRUE(warnings.empty()) << warnings.front().toStdString();
  TDiagram& diagram = *page.Diagram();
  diagram.Repaint();
  const TDiagramScale& scale = diagram.Scale();
  const QImage image = diagram.Image();
  const QRgb paper = image.pixel(1, 1);
  const auto inked = [&](int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      if (image.pixel(x, y) != paper) return true;
    return false;
  };
  // A blank column between each two labels of the X axis.
  const int labelsTop = scale.PlotTop + scale.PlotHeight + 4;
  const int labelsBottom = labelsTop + 14;
  for (double t = scale.ScaleXmin; t + scale.ScaleXstep <= scale.ScaleXmax * 1.001; t += scale.ScaleXstep) {
    bool apart = false;
    for (int x = diagram.MapX(t) + 1; x < diagram.MapX(t + scale.ScaleXstep) && !apart; ++x)
      apart = !inked(x, labelsTop, labelsBottom);
    EXPECT_TRUE(apart) << "the labels at " << t << " s and " << t + scale.ScaleXstep << " s run together";
  }
  // The Y axis's labels begin inside the diagram.
  EXPECT_FALSE(inked(0, scale.PlotTop - 8, scale.PlotTop + scale.PlotHeight + 8));

  const QLocale saved;
  for (const bool german : {false, true}) {
    QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English));
    page.Cursor()->SetIndex(german ? 1 : 3);  // away and back: the readout in the new style
    page.Cursor()->SetIndex(2);
    QStringList texts;
    for (const LegendEntry& item : page.Cursor()->Texts()) texts << item.Text;
    EXPECT_EQ(texts.join(QStringLiteral(" | ")).toStdString(),
              german ? "t = 1,125E+10 s | Ch1 = 9,5E+37 V" : "t = 1.125E+10 s | Ch1 = 9.5E+37 V");
  }
  QLocale::setDefault(saved);
}

// A log of volts between 1.5 and 2.45 V beside a °C column between 20 and 250 °C: on one axis the
// volts lay on a row or two of a 0 to 250 axis. Each unit has an axis of its own, and a channel can
// be hidden.
class FilePageUnitsTest : public FilePageTest {
 protected:
  FilePage& OpenUnits() {
    CreateForm();
    form->show();
    FilePage& page = Page();
    form->Pages->setCurrentWidget(&page);
    {
      std::ofstream out(directory / "heizung.csv");
      out << "t/s,Ch1/V,Ch2/V,Vorlauf/°C\n";
      for (int k = 0; k <= 400; ++k) {
        const double phase = 2 * M_PI * k / 200;
        char line[96];
        std::snprintf(line, sizeof line, "%d.%02d,%.3f,1.000,%.1f\n", k / 100, k % 100,
                      1.975 + 0.475 * std::sin(phase), 135 + 115 * std::cos(phase));
        out << line;
      }
    }
    page.Open(QString::fromStdString((directory / "heizung.csv").string()));
    EXPECT_TRUE(ReadingEnds(page));
    page.Diagram()->Repaint();
    return page;
  }

  // The rows of the plot area where a channel's colour stands, top and bottom; {-1, -1} for none.
  static std::pair<int, int> RowsOf(TDiagram& diagram, std::size_t channel) {
    const QImage image = diagram.Image();
    const TDiagramScale& s = diagram.Scale();
    const QRgb colour = FixedRgb(DefaultChannelPens[channel]) & 0xFFFFFF;
    int top = -1, bottom = -1;
    for (int y = s.PlotTop; y <= s.PlotTop + s.PlotHeight; ++y)
      for (int x = s.PlotLeft + 1; x < s.PlotLeft + s.PlotWidth; ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == colour) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
    return {top, bottom};
  }
};

TEST_F(FilePageUnitsTest, EachUnitHasItsOwnAxisAndAChannelCanBeHidden) {
  FilePage& page = OpenUnits();
  TDiagram& diagram = *page.Diagram();
  // Volts on the left as the recording pages show them, °C on the right on the same grid lines.
  EXPECT_EQ(diagram.CaptionY(), "U in V");
  EXPECT_EQ(diagram.ShownYmin(), 0);
  EXPECT_GE(diagram.ShownYmax(), 4);
  ASSERT_TRUE(diagram.RightAxis());
  EXPECT_EQ(diagram.RightAxis()->Caption, QString::fromUtf8("Vorlauf in °C"));
  EXPECT_LE(diagram.RightAxis()->Min, 20);
  EXPECT_GE(diagram.RightAxis()->Max, 250);
  EXPECT_LE(diagram.RightAxis()->Max, 500) << "on a range of its own, not the volts' share of it";
  // Each curve stands where its axis puts its values: Ch1 over a quarter of the height, not a row.
  const auto [ch1Top, ch1Bottom] = RowsOf(diagram, 0);
  EXPECT_NEAR(ch1Top, diagram.MapY(2.45), 1);
  EXPECT_NEAR(ch1Bottom, diagram.MapY(1.5), 1);
  const FileAxes::Mapping celsius = page.Axes().MappingOf(*page.Samples(), 2);
  const auto [warmTop, warmBottom] = RowsOf(diagram, 2);
  EXPECT_NEAR(warmTop, diagram.MapY(250 * celsius.Scale + celsius.Offset), 1);
  EXPECT_NEAR(warmBottom, diagram.MapY(20 * celsius.Scale + celsius.Offset), 1);
  // The cursor's marks are on the curves, and it reads the file's values.
  page.Cursor()->SetIndex(50);
  ASSERT_EQ(page.Cursor()->Texts().size(), 4u);
  EXPECT_EQ(page.Cursor()->Texts()[3].Text, QString::fromUtf8("Vorlauf = 135.0 °C"));

  // Vorlauf hidden from the channels menu: its curve, legend entry, readout and axis go; shown
  // again, all come back.
  QMenu* channels = Child<QMenu>(page, "channelsMenu");
  ASSERT_EQ(channels->actions().size(), 3);
  QAction* vorlauf = channels->actions()[2];
  EXPECT_EQ(vorlauf->text(), QString::fromUtf8("Vorlauf in °C"));
  vorlauf->trigger();
  EXPECT_FALSE(vorlauf->isChecked());
  EXPECT_EQ(RowsOf(diagram, 2), std::make_pair(-1, -1));
  EXPECT_NE(RowsOf(diagram, 0), std::make_pair(-1, -1));
  EXPECT_FALSE(diagram.RightAxis());
  ASSERT_EQ(diagram.Legend().size(), 2u);
  EXPECT_EQ(diagram.Legend()[1].Text, "Ch2");
  ASSERT_EQ(page.Cursor()->Texts().size(), 3u);
  EXPECT_FALSE(page.Cursor()->Texts()[2].Text.contains(QStringLiteral("Vorlauf")));
  vorlauf->trigger();
  EXPECT_TRUE(diagram.RightAxis());
  EXPECT_NEAR(RowsOf(diagram, 2).first, warmTop, 1);

  // With the volts hidden, °C is the left axis.
  channels->actions()[0]->trigger();
  channels->actions()[1]->trigger();
  EXPECT_EQ(diagram.CaptionY(), QString::fromUtf8("Vorlauf in °C"));
  EXPECT_FALSE(diagram.RightAxis());
  EXPECT_LE(diagram.ShownYmin(), 20);
  EXPECT_GE(diagram.ShownYmax(), 250);
  EXPECT_EQ(RowsOf(diagram, 0), std::make_pair(-1, -1));
}

// The Y axes zoom about the middle with Ctrl++ and Ctrl+-, about the pointer with Ctrl and the
// wheel, move a step with Shift+Up and Shift+Down, fit the values shown with F or a double click,
// and go back to the file's opening axes with Home; the menu names the keys.
// Vorlauf/°C, a column of no channel the table names, takes the colour Ch1 and Ch2 leave; once
// channel 1 is named so, it was written from channel 1 and takes its colour, in the curve and the
// legend.
TEST_F(FilePageUnitsTest, AColumnFollowsTheChannelItWasWrittenFrom) {
  FilePage& page = OpenUnits();
  TDiagram& diagram = *page.Diagram();
  ASSERT_EQ(diagram.Legend().size(), 3u);
  EXPECT_EQ(diagram.Legend()[2].Color, DefaultChannelPens[2]);
  ChannelUnitTable units;
  units[0] = {QStringLiteral("Vorlauf"), QString::fromUtf8("°C"), 100, 0};
  form->Channels().SetUnits(units);
  QCoreApplication::processEvents();
  ASSERT_EQ(diagram.Legend().size(), 3u);
  EXPECT_EQ(diagram.Legend()[0].Color, DefaultChannelPens[0]);
  EXPECT_EQ(diagram.Legend()[1].Color, DefaultChannelPens[1]);
  EXPECT_EQ(diagram.Legend()[2].Color, DefaultChannelPens[0]);
  diagram.Repaint();
  EXPECT_EQ(RowsOf(diagram, 2), std::make_pair(-1, -1));  // no pixel of its former colour
}

TEST_F(FilePageUnitsTest, TheYAxesZoomPanAndFitByKeysAndMouse) {
  FilePage& page = OpenUnits();
  TDiagram& diagram = *page.Diagram();
  diagram.setFocus();
  const double openMin = diagram.ShownYmin(), openMax = diagram.ShownYmax();
  const auto span = [&] { return diagram.ShownYmax() - diagram.ShownYmin(); };

  // Ch2 at 1 V hidden, the fit is the range of Ch1 and Vorlauf.
  Child<QMenu>(page, "channelsMenu")->actions()[1]->trigger();
  QTest::keyClick(&diagram, Qt::Key_F);
  EXPECT_GE(diagram.ShownYmin(), 1.2);
  EXPECT_LE(diagram.ShownYmin(), 1.5);
  EXPECT_GE(diagram.ShownYmax(), 2.45);
  EXPECT_LE(diagram.ShownYmax(), 2.8);
  const auto [top, bottom] = RowsOf(diagram, 0);
  EXPECT_GT(bottom - top, diagram.Scale().PlotHeight / 2) << "the volts fill the height";
  ASSERT_TRUE(diagram.RightAxis());
  EXPECT_GE(diagram.RightAxis()->Min, 0);
  EXPECT_LE(diagram.RightAxis()->Max, 300);
  // Both axes keep the grid: the right one's labels stand at the left one's lines.
  const AxisRange& volts = page.Axes().Units()[0].Range;
  const AxisRange& celsius = page.Axes().Units()[1].Range;
  EXPECT_EQ(volts.Steps(), celsius.Steps());

  const double fitted = span();
  QTest::keyClick(&diagram, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_LT(span(), fitted * 0.85);
  // Both curves reach past the closer axes and are cut at the plot area's edges: nothing of them in
  // the margin above it (the legend in the margin below is in their colours).
  const QImage zoomed = diagram.Image();
  for (std::size_t channel : {0u, 2u})
    for (int y = 0; y < diagram.Scale().PlotTop; ++y)
      for (int x = diagram.Scale().PlotLeft; x <= diagram.Scale().PlotLeft + diagram.Scale().PlotWidth; ++x)
        ASSERT_NE(zoomed.pixel(x, y) & 0xFFFFFF, FixedRgb(DefaultChannelPens[channel]) & 0xFFFFFF)
            << "channel " << channel << " at " << x << ", " << y;
  EXPECT_DOUBLE_EQ(diagram.ShownXmax() - diagram.ShownXmin(), 4.0) << "the time axis stays";
  QTest::keyClick(&diagram, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(&diagram, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_GT(span(), fitted * 1.2);
  const double before = diagram.ShownYmin(), step = diagram.ShownYdiv();
  QTest::keyClick(&diagram, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_NEAR(diagram.ShownYmin(), before + step, 1e-9);
  QTest::keyClick(&diagram, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_NEAR(diagram.ShownYmin(), before, 1e-9);

  // Ctrl with the wheel over 2 V: closer about it, the value under the pointer near its row.
  const double wide = span();
  const int row = diagram.MapY(2.0);
  const QPointF at(diagram.Scale().PlotLeft + 100, row);
  QWheelEvent wheel(at, diagram.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&diagram, &wheel);
  EXPECT_LT(span(), wide * 0.85);
  EXPECT_NEAR(diagram.MapY(2.0), row, diagram.Scale().PlotHeight / 8);
  EXPECT_FALSE(diagram.XZoomed()) << "the wheel with Ctrl leaves the time axis";

  QTest::mouseDClick(&diagram, Qt::LeftButton, Qt::NoModifier, QPoint(diagram.Scale().PlotLeft + 50, 100));
  EXPECT_DOUBLE_EQ(span(), fitted);
  QTest::keyClick(&diagram, Qt::Key_Home);
  EXPECT_EQ(diagram.ShownYmin(), openMin);
  EXPECT_EQ(diagram.ShownYmax(), openMax);

  // The menu gives the keys.
  QStringList keys;
  for (const QAction* action : Child<QMenu>(page, "fileDiagramMenu")->actions())
    keys << action->shortcut().toString(QKeySequence::PortableText);
  for (const char* key : {"Home", "F", "Ctrl++", "Ctrl+-", "Shift+Up", "Shift+Down"})
    EXPECT_TRUE(keys.contains(QLatin1String(key))) << key << " in " << keys.join(' ').toStdString();
}

TEST_F(FilePageTest, AnXyFileIsNotSavedAsASessionAndAFailedSaveLeavesNoFile) {
  CreateForm();
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  FilePage& page = Page();
  EXPECT_FALSE(Child<QPushButton>(page, "saveButton")->isEnabled()) << "nothing to save yet";

  std::vector<TChannelValues> points(5);
  for (std::size_t k = 0; k < points.size(); ++k) points[k].fill(static_cast<std::int32_t>(k * 100));
  const std::string xy = (directory / "xy.csv").string();
  const QByteArray bytes = XyRecordingCsv(PointStore(points), points.size(), 1, 2, DecimalStyle::Point);
  std::ofstream(xy, std::ios::binary).write(bytes.constData(), bytes.size());
  page.Open(QString::fromStdString(xy));
  ASSERT_TRUE(ReadingEnds(page));
  ASSERT_TRUE(page.Samples());
  EXPECT_TRUE(page.Samples()->Times().Empty());
  page.Dialogs.AskSaveFile = [this](QWidget*, const SaveQuestion& question) {
    questions.push_back(question);
    return SaveAnswer{};
  };
  Child<QPushButton>(page, "saveButton")->click();
  EXPECT_TRUE(questions.empty()) << "refused before asking where";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("XY-Aufzeichnung"))) << warnings[0].toStdString();

  // Into a folder that is not there: told, and no file or part of one anywhere.
  page.Open(QString::fromStdString(WriteLog("gut.csv", 500)));
  ASSERT_TRUE(ReadingEnds(page));
  const QString error = SaveAs(page, QStringLiteral("fehlt/gut.sr"));
  EXPECT_FALSE(error.isEmpty());
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(warnings[1].contains(QString::fromUtf8("konnte nicht gespeichert werden")))
      << warnings[1].toStdString();
  EXPECT_TRUE(warnings[1].contains(QStringLiteral("gut.sr")));
  EXPECT_FALSE(QFileInfo::exists(QDir(QString::fromStdString(directory.string())).filePath("fehlt")));
  EXPECT_EQ(
      QDir(QString::fromStdString(directory.string())).entryList({QStringLiteral("*.sr*")}, QDir::Files),
      QStringList());
}

// A log with a unit column saved as a session: sigrok shows each channel under a name of its own
// that keeps its unit, and the page opens it again with names and units.
TEST_F(FilePageTest, ASavedSessionNamesEachChannelWithItsUnit) {
  CreateForm();
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  FilePage& page = Page();
  const std::string log = (directory / "einheiten.csv").string();
  std::ofstream(log) << "t/s,Ch2/V,Ch2/°C,Vorlauf/°C\n0.000,1.000,10.0,20.5\n0.010,1.500,15.0,21.5\n";
  page.Open(QString::fromStdString(log));
  ASSERT_TRUE(ReadingEnds(page));
  ASSERT_TRUE(page.Samples()) << (warnings.empty() ? std::string() : warnings[0].toStdString());
  ASSERT_EQ(SaveAs(page, QStringLiteral("einheiten.sr")), QString());

  const QString saved = QDir(QString::fromStdString(directory.string())).filePath("einheiten.sr");
  const auto [status, show] = SigrokCli({QStringLiteral("-i"), saved, QStringLiteral("--show")});
  ASSERT_EQ(status, 0) << "sigrok-cli (Debian package sigrok-cli) is needed: " << show.toStdString();
  for (const char* name : {"- Ch2: analog", "- Ch2 [°C]: analog", "- Vorlauf [°C]: analog"})
    EXPECT_TRUE(show.contains(QString::fromUtf8(name))) << name << "\n" << show.toStdString();
  page.Open(saved);
  ASSERT_TRUE(ReadingEnds(page));
  std::vector<std::pair<QString, QString>> channels;
  for (const FileChannel& channel : page.Samples()->channels)
    channels.emplace_back(channel.name, channel.unit);
  EXPECT_EQ(channels,
            (std::vector<std::pair<QString, QString>>{
                {"Ch2", "V"}, {"Ch2", QString::fromUtf8("°C")}, {"Vorlauf", QString::fromUtf8("°C")}}));
  EXPECT_EQ(page.Samples()->Values(2).At(1), 21.5);
}

// A gap of three days at 1 ms would be gigabytes of held samples: asked first, and nothing is
// written when the answer is no.
TEST_F(FilePageTest, AVeryLargeSessionIsSavedOnlyWhenTheUserSaysSo) {
  CreateForm();
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  FilePage& page = Page();
  const std::string log = (directory / "pause.csv").string();
  std::ofstream(log) << "t/s,Ch1/V,Ch2/V\n0.000,1.000,2.000\n0.001,1.000,2.000\n259200.001,1.000,2.000\n";
  page.Open(QString::fromStdString(log));
  ASSERT_TRUE(ReadingEnds(page));
  ASSERT_TRUE(page.Samples());
  std::vector<QString> asked;
  page.Dialogs.Confirm = [&](QWidget*, const QString& text, const QString&) {
    asked.push_back(text);
    return false;
  };
  page.Dialogs.AskSaveFile = [this](QWidget*, const SaveQuestion&) {
    return SaveAnswer{QDir(QString::fromStdString(directory.string())).filePath("pause.sr"), 0};
  };
  bool saved = false;
  QObject::connect(&page, &FilePage::Saved, [&] { saved = true; });
  Child<QPushButton>(page, "saveButton")->click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].contains(QString::fromUtf8("sehr groß"))) << asked[0].toStdString();
  // Three days and a millisecond at 1 kHz, and one more sample for the last row; four bytes each.
  EXPECT_TRUE(asked[0].contains(QLocale().toString(259200002ULL))) << asked[0].toStdString();
  EXPECT_TRUE(
      asked[0].contains(QLocale().formattedDataSize(2 * 4 * 259200002LL, 1, QLocale::DataSizeSIFormat)))
      << asked[0].toStdString();
  EXPECT_TRUE(asked[0].contains(QString::fromUtf8("Lücke"))) << asked[0].toStdString();
  QTest::qWait(100);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(QFileInfo::exists(QDir(QString::fromStdString(directory.string())).filePath("pause.sr")));
}

}  // namespace
