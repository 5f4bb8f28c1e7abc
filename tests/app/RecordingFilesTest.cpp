// The parts of keeping a recording that need no window: the progress texts, the proposed names,
// and whole files written off the window's thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimeZone>

#include "../acquisition/TempDirectory.h"
#include "../usb/ScopedFilePermissionChecks.h"
#include "ClipboardKeeping.h"
#include "QtPrinters.h"
#include "RecordingProgress.h"
#include "RecordingSaver.h"
#include "WholeFileSaver.h"

namespace {

TEST(RecordingProgress, ClockAndCounts) {
  struct {
    std::int64_t ms;
    const char* clock;
  } clocks[] = {{0, "0:00:00"},         {999, "0:00:00"},         {130000, "0:02:10"}, {3599999, "0:59:59"},
                {86400000, "24:00:00"}, {360000000, "100:00:00"}, {-20, "0:00:00"}};
  for (const auto& c : clocks) EXPECT_EQ(ClockText(c.ms), QString::fromLatin1(c.clock)) << c.ms;

  EXPECT_EQ(TimeProgressText(130000, 86400000, 3, 1500, 57600),
            QString::fromUtf8("Zeit 0:02:10 von 24:00:00 · 3 von 1500"));
  // The clock of the ending tick may pass the duration; the section does not.
  EXPECT_EQ(TimeProgressText(10033, 10000, 500, 500, 20),
            QString::fromUtf8("Zeit 0:00:10 von 0:00:10 · 500 von 500"));
  // Before the first sample, the wait for it in whole seconds, rounded up; none once it is due.
  struct {
    std::int64_t elapsed;
    std::int64_t interval;
    const char* wait;
  } waits[] = {{0, 57600, "0:00:58"},
               {57000, 57600, "0:00:01"},
               {57600, 57600, "0:00:00"},
               {58000, 57600, "0:00:00"},
               {0, 20, "0:00:01"}};
  for (const auto& w : waits)
    EXPECT_EQ(TimeProgressText(w.elapsed, 86400000, 0, 1500, w.interval),
              QString::fromUtf8("Zeit %1 von 24:00:00 · 0 von 1500 · erster Messwert in %2")
                  .arg(ClockText(w.elapsed), QString::fromLatin1(w.wait)))
        << w.elapsed;
  EXPECT_EQ(XyProgressText(61000, 12, 8190), QString::fromUtf8("XY 0:01:01 · 12 von 8190"));
}

TEST(ProposedFileName, PageDateAndTime) {
  const QDateTime when(QDate(2026, 12, 15), QTime(21, 30, 0));
  EXPECT_EQ(ProposedFileName("Zeit", when, "csv"), "Zeit 2026-12-15 21-30-00.csv");
  EXPECT_EQ(ProposedFileName("XY", when.addSecs(9), "png"), "XY 2026-12-15 21-30-09.png");

  // The folder chosen last is proposed next; the name is dated by the context's clock.
  SaveContext context;
  context.WallClock = [] { return std::chrono::system_clock::from_time_t(0); };
  context.NoteChosen(QDir::tempPath() + "/recording.csv");
  const QString expected =
      QDir::tempPath() + "/" + ProposedFileName("Zeit", QDateTime::fromSecsSinceEpoch(0), "csv");
  EXPECT_EQ(context.ProposedPath("Zeit", "csv"), expected);
}

// Without a window system that can tell (here the offscreen one), a copy never counts as kept.
TEST(ClipboardKeeping, AWindowSystemThatCannotTellKeepsNothing) {
  EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
  EXPECT_FALSE(DesktopKeepsClipboard());
}

class WholeFileSaverTest : public ::testing::Test {
 protected:
  // Saves and waits; the error the saver reported.
  QString SaveAndWait(const QString& path, const QByteArray& bytes) {
    QString reported = "not reported";
    saver.Save(path, bytes, [&](const QString& done, const QString& error) {
      EXPECT_EQ(done, path);
      reported = error;
    });
    saver.WaitForAll();
    return reported;
  }

  QString Path(const std::string& name) const { return QString::fromStdString((directory / name).string()); }

  TempDirectory directory;
  WholeFileSaver saver;
};

TEST_F(WholeFileSaverTest, WritesTheBytesAndReplacesAnEarlierFile) {
  WriteAll(directory / "a.csv", "old content that is longer\n");
  EXPECT_EQ(SaveAndWait(Path("a.csv"), "t/s\n1\n"), "");
  EXPECT_EQ(ReadAll(directory / "a.csv"), "t/s\n1\n");
  EXPECT_EQ(saver.Pending(), 0);
}

// The save fails with a sentence for the user, and whatever stood there stays as it was.
TEST_F(WholeFileSaverTest, FailuresAreToldAndLeaveTheOldFile) {
  std::filesystem::create_directory(directory / "folder");
  EXPECT_EQ(SaveAndWait(Path("folder"), "x"), "Das ist ein Ordner.");
  EXPECT_TRUE(std::filesystem::is_directory(directory / "folder"));

  EXPECT_FALSE(SaveAndWait(Path("missing/a.csv"), "x").isEmpty());

  std::filesystem::create_directory(directory / "readonly");
  WriteAll(directory / "readonly" / "kept.csv", "kept\n");
#ifdef _WIN32
  // A Windows folder's read-only attribute keeps no file out; the file's own keeps it from being replaced.
  std::filesystem::permissions(directory / "readonly" / "kept.csv", std::filesystem::perms::owner_read);
#else
  std::filesystem::permissions(directory / "readonly",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
#endif
  {
    const ScopedFilePermissionChecks checks;  // the saving thread starts here and is bound too
    EXPECT_FALSE(SaveAndWait(Path("readonly/kept.csv"), "new\n").isEmpty());
  }
  EXPECT_EQ(ReadAll(directory / "readonly" / "kept.csv"), "kept\n");
#ifdef _WIN32
  std::filesystem::permissions(directory / "readonly" / "kept.csv", std::filesystem::perms::owner_all);
#endif
}

TEST_F(WholeFileSaverTest, PngHoldsTheImagesPixels) {
  QImage image(7, 5, QImage::Format_RGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) image.setPixel(x, y, qRgb(x * 30, y * 50, 99));
  QString reported = "not reported";
  saver.SavePng(Path("a.png"), image, [&](const QString&, const QString& error) { reported = error; });
  saver.WaitForAll();
  EXPECT_EQ(reported, "");
  EXPECT_EQ(QImage(Path("a.png")).convertToFormat(QImage::Format_RGB32), image);
}

// A saver going away waits for its files and reports nothing after it is gone.
TEST_F(WholeFileSaverTest, DestroyedWhileSavingFinishesTheFile) {
  bool reported = false;
  {
    WholeFileSaver shortLived;
    shortLived.Save(Path("late.csv"), QByteArray(1 << 20, 'x'),
                    [&](const QString&, const QString&) { reported = true; });
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(reported);
  EXPECT_EQ(std::filesystem::file_size(directory / "late.csv"), 1u << 20);
}

}  // namespace
