/*
 * Runs the settings file functions against real files in a temporary directory and checks the
 * values they return, the bytes they leave behind and the messages they give. The fixture points
 * XDG_CONFIG_HOME at that directory before a test body runs, so lookups by bare file name land
 * there. Tests then put a file, directory, pipe or link in place, call a read or write function
 * and inspect the result. One message stream collects what the calls report, so a test that loops
 * must clear it or expect it to stay empty throughout.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <sstream>

#include "Profile.h"
#include "ScopedFilePermissionChecks.h"
#include "Watchdog.h"

using ::testing::HasSubstr;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty directory and an
// empty message stream; QTemporaryDir deletes the directory when the fixture is destroyed.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", directory.path().toLocal8Bit());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }

  // WriteOnly truncates, so a second call replaces the earlier text. The file is closed on return,
  // which flushes the text before a reader opens it.
  void Write(const QString& name, const QByteArray& text) {
    QFile file(QDir(directory.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  // The default of 20 tells the outcomes apart: 20 means nothing was found or readable, while 0
  // means the key was there without digits.
  int Read() {
    return GetPrivateProfileInt(QStringLiteral("Morlu812"), QStringLiteral("Timer1"), 20,
                                QStringLiteral("MORLU812.INI"), messages);
  }

  // Gives the name in the file system's encoding for the POSIX calls; keep the returned array
  // alive as long as its constData() is in use.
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
  // Has to come before the Write below, while the directory is still empty.
  EXPECT_EQ(Read(), 20);
  EXPECT_EQ(messages.str(), "") << "a missing file is no fault";
  Write(QStringLiteral("morlu812.ini"), "[Morlu812]\nTimer1=40\n");
  EXPECT_EQ(Read(), 40);
  EXPECT_EQ(ProfileDirectory(), directory.path());
}

// A key written leaves every other line as it was, whatever case the file uses, and is read back.
TEST_F(ProfileTest, WritingAKeyChangesOnlyItsLine) {
  struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "[Ansicht]\nFarbenJeKanal=1\n"},
      {"[Morlu812]\nTimer1=40\n", "[Morlu812]\nTimer1=40\n\n[Ansicht]\nFarbenJeKanal=1\n"},
      {"[ansicht]\n; mine\nfarbenjekanal = 0\nOther=3\n[Morlu812]\nTimer1=40\n",
       "[ansicht]\n; mine\nFarbenJeKanal=1\nOther=3\n[Morlu812]\nTimer1=40\n"},
      {"[Ansicht]\nOther=3\n\n[Morlu812]\nTimer1=40",
       "[Ansicht]\nOther=3\nFarbenJeKanal=1\n\n[Morlu812]\nTimer1=40\n"},
      {"[Morlu812]\r\nTimer1=40\r\n", "[Morlu812]\r\nTimer1=40\r\n\r\n[Ansicht]\r\nFarbenJeKanal=1\r\n"},
  };
  for (const auto& c : cases) {
    // The first case creates the upper-case name and the others use the lower-case one, so both
    // are removed; a leftover would be found by the next case.
    for (const char* name : {"MORLU812.INI", "morlu812.ini"})
      QFile::remove(QString::fromLocal8Bit(PathOf(QString::fromLatin1(name))));
    if (*c.before) Write(QStringLiteral("morlu812.ini"), c.before);  // found in any case
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("Ansicht"), QStringLiteral("FarbenJeKanal"),
                                          QStringLiteral("1"), QStringLiteral("MORLU812.INI"), messages));
    // With no file before, the new one takes the name as the caller spelled it; otherwise the
    // existing lower-case file must have been changed in place.
    QFile file(QString::fromLocal8Bit(
        PathOf(*c.before ? QStringLiteral("morlu812.ini") : QStringLiteral("MORLU812.INI"))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.before;
    EXPECT_EQ(file.readAll(), QByteArray(c.after)) << c.before;
    EXPECT_EQ(messages.str(), "");
  }
  // Reads the file of the last case, with CRLF line ends, through other spellings of section and
  // key; the default 0 could not pass for the stored 1.
  EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("ANSICHT"), QStringLiteral("farbenjekanal"), 0,
                                 QStringLiteral("MORLU812.INI"), messages),
            1);
}

// Anything but a regular file in the file's place is refused before a read, which could block for
// ever (a FIFO without a writer) or never end (a device); the start goes on with the default.
TEST_F(ProfileTest, WhatIsNoFileIsRefusedWithoutBlockingAndSaysWhatItIs) {
  struct {
    const char* name;
    // Returns 0 on success, as mkfifo, mkdir and symlink do. The link to itself makes opening fail
    // with too many link levels, so its message differs in kind from the others.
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
    // Drops the text of the previous case, which would otherwise add to the count of exactly one
    // line below.
    messages.str("");
    {
      // Scoped to the read alone, the one call here that could hang.
      const Watchdog watchdog(10);
      EXPECT_EQ(Read(), 20);
    }
    const std::string said = messages.str();
    EXPECT_THAT(said, HasSubstr("Einstellungsdatei " + path.toStdString() + ' ' + c.message));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // remove() takes away an empty directory as well as a file, and for a link the link itself,
    // not /dev/zero; the next case needs the name free.
    ASSERT_EQ(::remove(path.constData()), 0);
  }
}

TEST_F(ProfileTest, UnreadableFileSaysWhyAndGivesTheDefault) {
  Write(QStringLiteral("MORLU812.INI"), "[Morlu812]\nTimer1=100\n");
  const QByteArray path = PathOf(QStringLiteral("MORLU812.INI"));
  ASSERT_EQ(chmod(path.constData(), 0), 0);
  {
    // Mode 0 does not keep root from reading, so the read happens under this guard; getting 20
    // rather than the stored 100 shows that the content was not used.
    const ScopedFilePermissionChecks asAnyUser;
    EXPECT_EQ(Read(), 20);
  }
  EXPECT_THAT(messages.str(),
              HasSubstr(path.toStdString() +
                        " kann nicht geöffnet werden: Zugriff verweigert (keine Leseberechtigung)"));
}

// A section written goes in place of the old one, or at the end; the rest of the file stays byte for
// byte, the live view's period above all, and the file keeps its line ends.
TEST_F(ProfileTest, WritingASectionKeepsEveryOtherLine) {
  // The second value has spaces at both ends and is expected in quotes in the file, while Vorlauf
  // is expected bare.
  const ProfileEntries entries = {{"Name1", "Vorlauf"}, {"Unit1", " °C "}};
  const char* const written = "[Kanaele]\nName1=Vorlauf\nUnit1=\" °C \"\n";
  struct {
    // nullptr stands for no file at all, "" for an existing empty one; both must end up holding
    // just the section.
    const char* before;
    std::string after;
  } cases[] = {
      {nullptr, written},
      {"", written},
      {"[Morlu812]\nTimer1=100\n", std::string("[Morlu812]\nTimer1=100\n\n") + written},
      {"[Morlu812]\nTimer1=100", std::string("[Morlu812]\nTimer1=100\n\n") + written},
      {"[kanaele]\nName1=alt\nName2=weg\n\n; the period\n[Morlu812]\nTimer1=100\n",
       std::string(written) + "\n; the period\n[Morlu812]\nTimer1=100\n"},
      {"[Morlu812]\r\nTimer1=100\r\n[Kanaele]\r\nName1=alt\r\n[Other]\r\nA=1\r\n",
       "[Morlu812]\r\nTimer1=100\r\n[Kanaele]\r\nName1=Vorlauf\r\nUnit1=\" °C \"\r\n[Other]\r\nA=1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before ? c.before : "no file");
    QFile::remove(QDir(directory.path()).filePath(QStringLiteral("MORLU812.INI")));
    if (c.before) Write(QStringLiteral("MORLU812.INI"), c.before);
    // Success is an empty optional; a failure carries its message in the return value instead of
    // in the stream.
    EXPECT_EQ(WritePrivateProfileSection(QStringLiteral("Kanaele"), entries, QStringLiteral("MORLU812.INI")),
              std::nullopt);
    QFile file(QDir(directory.path()).filePath(QStringLiteral("MORLU812.INI")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), c.after);
    const auto read =
        GetPrivateProfileSection(QStringLiteral("KANAELE"), QStringLiteral("MORLU812.INI"), messages);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, entries);  // quotes keep the spaces around a value
  }
  // The last case left Timer1=100 in front of the replaced section; 20 here would mean the rewrite
  // had lost it.
  EXPECT_EQ(Read(), 100);

  // What cannot be written is said, and nothing is put in its place.
  QFile::remove(QDir(directory.path()).filePath(QStringLiteral("MORLU812.INI")));
  // mkdir fails on a name already taken, hence the removal just before.
  ASSERT_EQ(mkdir(PathOf(QStringLiteral("MORLU812.INI")).constData(), 0700), 0);
  const auto refused =
      WritePrivateProfileSection(QStringLiteral("Kanaele"), entries, QStringLiteral("MORLU812.INI"));
  ASSERT_TRUE(refused);
  EXPECT_THAT(refused->toStdString(), HasSubstr("ist keine Datei, sondern ein Verzeichnis"));
  EXPECT_TRUE(QFileInfo(QDir(directory.path()).filePath(QStringLiteral("MORLU812.INI"))).isDir());
}

}  // namespace
