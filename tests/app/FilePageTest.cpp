// The file page as a user meets it: a file named on the command line, dropped on the window or
// chosen with Ctrl+O is read off the window's thread and drawn whole; a file that is not one of
// ours gives a message and leaves the page as it was; a long read can be stopped.
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <fstream>
#include <string>

#include "ChannelColours.h"
#include "Diagram.h"
#include "DiagramCursor.h"
#include "FilePage.h"
#include "MainWindowFixture.h"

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

  // Waits until the page has ended its reading.
  static bool ReadingEnds(FilePage& page) {
    return QTest::qWaitFor([&page] { return !page.Reading(); }, 20000);
  }

  std::vector<QString> warnings;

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
  EXPECT_EQ(page.Samples()->gapsBefore, std::vector<std::size_t>{300});
  EXPECT_TRUE(Child<QLabel>(page, "fileLabel")
                  ->text()
                  .startsWith(QStringLiteral("messung.csv · 0:00:10 · Ch1, Ch8")));

  // Channel 8 lies at 1 V but for its one spike; the gap's columns hold no curve.
  TDiagram& diagram = *page.Diagram();
  QTest::qWait(50);
  const auto lit = [&](double t, double volts) {
    const QImage image = diagram.Image();
    const QPoint at(diagram.MapX(t), diagram.MapY(volts));
    for (int dx = -1; dx <= 1; ++dx)
      if ((image.pixel(at.x() + dx, at.y()) & 0xFFFFFF) == (FixedRgb(ChannelColours[1]) & 0xFFFFFF))
        return true;
    return false;
  };
  EXPECT_TRUE(lit(7.0, 4.0)) << "the spike";
  EXPECT_TRUE(lit(1.0, 1.0));
  EXPECT_FALSE(lit(3.5, 1.0)) << "joined across the gap";
  EXPECT_TRUE(lit(4.5, 1.0));
  EXPECT_EQ(diagram.Legend().size(), 2u);
  EXPECT_EQ(diagram.Legend()[1].Text, "Ch8");

  // The cursor reads the row nearest to the pointer (a pixel spans 18.5 ms), and the spike's.
  QTest::mouseMove(&diagram, QPoint(diagram.MapX(7.0), 200));
  const int near = page.Cursor()->Index();
  EXPECT_NEAR(page.Samples()->times.At(static_cast<std::size_t>(near)), 7000, 10);
  page.Cursor()->SetIndex(600);  // rows 300 to 399 are missing: the row of 7 s
  EXPECT_EQ(page.Cursor()->Texts()[0].Text, "t = 7.000 s");
  EXPECT_EQ(page.Cursor()->Texts()[1].Text, "Ch1 = 0.700 V");
  EXPECT_EQ(page.Cursor()->Texts()[2].Text, "Ch8 = 4.000 V");
  // Zoomed in twice about the spike: a quarter of the file, the spike still drawn.
  Child<TDiagram>(page, "fileDiagram")->setFocus();
  QWheelEvent wheel(QPointF(diagram.MapX(7.0), 150), diagram.mapToGlobal(QPointF(diagram.MapX(7.0), 150)),
                    QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&diagram, &wheel);
  QCoreApplication::processEvents();
  EXPECT_NEAR(diagram.ShownXmax() - diagram.ShownXmin(), 9.99 / 4, 1e-9);
  EXPECT_TRUE(lit(7.0, 4.0)) << "the spike, zoomed";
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

}  // namespace
