// The program in a German session as a desktop starts it: LANG=de_DE.UTF-8 in the environment, which
// the application object turns into the process locale (the C library's number conversions write a
// decimal comma from then on) and into QLocale's default. An XY recording copied as text there.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <clocale>
#include <cstdlib>

#include "DiagramCursor.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"
#include "SessionDecimalPoint.h"
#include "StepSlider.h"
#include "XyPage.h"

namespace {

void RunEventLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(GermanSession, StartedFromTheEnvironment) {
  ASSERT_EQ(SessionDecimalPoint(), ",") << "de_DE.UTF-8 is not installed (./test generates it)";
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
}

TEST(GermanSession, XyRecordingCopiedWithDecimalCommas) {
  RealTimeBox realTime;
  MainWindow form(realTime.link);
  form.show();
  form.Pages->setCurrentIndex(2);
  XyPage& page = *form.XyTab;
  const XyRecording& recording = form.Xy();
  auto* startStop = page.findChild<QPushButton*>(QStringLiteral("startStopButton"));
  page.findChild<QAbstractSlider*>(QStringLiteral("paceSlider"))->setSliderPosition(4);  // 10 ms
  startStop->click();
  RunEventLoopFor(300);
  startStop->click();
  ASSERT_GE(recording.Count(), 5);
  page.CopyButton()->click();

  const QStringList lines =
      QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), recording.Count() + 1);
  const QRegularExpression point(QStringLiteral("^-?\\d+,\\d\\d\\t-?\\d+,\\d\\d$"));
  for (qsizetype i = 1; i < lines.size(); ++i)
    EXPECT_TRUE(point.match(lines[i]).hasMatch()) << qPrintable(lines[i]);

  // The cursor's readout in the same style.
  page.Cursor()->SetIndex(0);
  QStringList readout;
  for (const LegendEntry& text : page.Cursor()->Texts()) readout << text.Text;
  ASSERT_EQ(readout.size(), 3);
  EXPECT_EQ(readout[0], "Punkt 1");
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^X = \\d,\\d\\d\\d V$")).match(readout[1]).hasMatch())
      << qPrintable(readout[1]);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Y = \\d,\\d\\d\\d V$")).match(readout[2]).hasMatch())
      << qPrintable(readout[2]);

  // Still running: the window goes on taking points.
  startStop->click();
  RunEventLoopFor(100);
  EXPECT_GT(recording.Count(), 0);
  startStop->click();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Only LANG speaks, as in a desktop session with German settings.
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE"}) qunsetenv(name);
  qputenv("LANG", "de_DE.UTF-8");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(QApplication::style()->standardPalette());
  return RUN_ALL_TESTS();
}
