#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <sstream>

#include "Profile.h"
#include "ScopedFilePermissionChecks.h"
#include "Watchdog.h"

using ::testing::HasSubstr;

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", directory.path().toLocal8Bit());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }

  void Write(const QString& name, const QByteArray& text) {
    QFile file(QDir(directory.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  int Read() {
    return GetPrivateProfileInt(QStringLiteral("Morlu812"), QStringLiteral("Timer1"), 20,
                                QStringLiteral("MORLU812.INI"), messages);
  }

  QByteArray PathOf(const QString& name) const {
    return QFile::encodeName(QDir(directory.path()).filePath(name));
  }

  std::ostringstream messages;

  QTemporaryDir directory;
  QByteArray saved;
};

TEST_F(ProfileTest, ClassicRulesForSectionKeyAndValue) {
  struct {
    const char* text;
    int expected;
  } cases[] = {
      {"[Morlu812]\nTimer1=100\n", 100},
      {"[MORLU812]\r\nTIMER1 = 75\r\n", 75},  // case of section and key does not matter
      {"[Morlu812]\nTimer1=120ms\n", 120},    // leading digits taken
      {"[Morlu812]\nTimer1=abc\n", 0},        // present but no digits: 0, not the default
      {"[Morlu812]\nTimer1=\n", 0},
      {"[Morlu812]\nOther=5\n", 20},            // key missing: the default
      {"[Other]\nTimer1=5\n[Morlu812]\n", 20},  // key in another section
      {"; a comment\n[Morlu812]\n;Timer1=7\nTimer1=8\n", 8},
      {"[Morlu812]\nTimer1=-5\n", -5},
      {"[Morlu812]\nTimer1=99999999999\n", 0x7FFFFFFF},  // saturates instead of wrapping
      {"[Morlu812]\nTimer1=\"100\"\n", 100},             // quotes stand for what is between them
      {"[Morlu812]\nTimer1 = \"250ms\" \n", 250},
  };
  for (const auto& c : cases) {
    Write(QStringLiteral("MORLU812.INI"), c.text);
    EXPECT_EQ(Read(), c.expected) << c.text;
  }
}

TEST_F(ProfileTest, MissingFileGivesTheDefaultAndTheNameIsFoundInAnyCase) {
  EXPECT_EQ(Read(), 20);
  EXPECT_EQ(messages.str(), "") << "a missing file is no fault";
  Write(QStringLiteral("morlu812.ini"), "[Morlu812]\nTimer1=40\n");
  EXPECT_EQ(Read(), 40);
  EXPECT_EQ(ProfileDirectory(), directory.path());
}

// Anything but a regular file in the file's place is refused before a read, which could block for
// ever (a FIFO without a writer) or never end (a device); the start goes on with the default.
TEST_F(ProfileTest, WhatIsNoFileIsRefusedWithoutBlockingAndSaysWhatItIs) {
  struct {
    const char* name;
    std::function<int(const char* path)> make;
    const char* message;
  } cases[] = {
      {"MORLU812.INI", [](const char* path) { return mkfifo(path, 0600); },
       "ist keine Datei, sondern eine benannte Pipe (FIFO)"},
      {"morlu812.ini", [](const char* path) { return mkfifo(path, 0600); },
       "ist keine Datei, sondern eine benannte Pipe (FIFO)"},
      {"MORLU812.INI", [](const char* path) { return mkdir(path, 0700); },
       "ist keine Datei, sondern ein Verzeichnis"},
      {"MORLU812.INI", [](const char* path) { return symlink("/dev/zero", path); },
       "ist keine Datei, sondern eine Gerätedatei (zeichenorientiert)"},
      {"MORLU812.INI", [](const char* path) { return symlink(path, path); },
       "kann nicht geöffnet werden: zu viele Ebenen symbolischer Links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const QByteArray path = PathOf(QString::fromLatin1(c.name));
    ASSERT_EQ(c.make(path.constData()), 0);
    messages.str("");
    {
      const Watchdog watchdog(10);
      EXPECT_EQ(Read(), 20);
    }
    const std::string said = messages.str();
    EXPECT_THAT(said, HasSubstr("Einstellungsdatei " + path.toStdString() + ' ' + c.message));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    ASSERT_EQ(::remove(path.constData()), 0);
  }
}

TEST_F(ProfileTest, UnreadableFileSaysWhyAndGivesTheDefault) {
  Write(QStringLiteral("MORLU812.INI"), "[Morlu812]\nTimer1=100\n");
  const QByteArray path = PathOf(QStringLiteral("MORLU812.INI"));
  ASSERT_EQ(chmod(path.constData(), 0), 0);
  {
    const ScopedFilePermissionChecks asAnyUser;
    EXPECT_EQ(Read(), 20);
  }
  EXPECT_THAT(messages.str(),
              HasSubstr(path.toStdString() +
                        " kann nicht geöffnet werden: Zugriff verweigert (keine Leseberechtigung)"));
}

}  // namespace
