#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <sstream>

#include "Profile.h"
#include "ProfileFile.h"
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

  // WriteOnly truncates, so a second call replaces the earlier text. The file is closed on return,
  // which flushes the text before a reader opens it.
  void Write(const QString& name, const QByteArray& text) {
    QFile file(QDir(directory.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  int Read() {
    return ReadSettingsInt(QStringLiteral("Morlu812"), QStringLiteral("Timer1"), 20,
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
    for (const char* name : {"MORLU812.INI", "morlu812.ini"})
      QFile::remove(QString::fromLocal8Bit(PathOf(QString::fromLatin1(name))));
    if (*c.before) Write(QStringLiteral("morlu812.ini"), c.before);  // found in any case
    ASSERT_TRUE(WriteSettingsValue(QStringLiteral("Ansicht"), QStringLiteral("FarbenJeKanal"),
                                   QStringLiteral("1"), QStringLiteral("MORLU812.INI"), messages));
    QFile file(QString::fromLocal8Bit(
        PathOf(*c.before ? QStringLiteral("morlu812.ini") : QStringLiteral("MORLU812.INI"))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.before;
    EXPECT_EQ(file.readAll(), QByteArray(c.after)) << c.before;
    EXPECT_EQ(messages.str(), "");
  }
  EXPECT_EQ(ReadSettingsInt(QStringLiteral("ANSICHT"), QStringLiteral("farbenjekanal"), 0,
                            QStringLiteral("MORLU812.INI"), messages),
            1);
}

// Anything but a regular file in the file's place is refused before a read, which could block for
// ever (a FIFO without a writer) or never end (a device); the start goes on with the default.
#ifndef _WIN32  // FIFOs, device files and symbolic links are POSIX's; Windows has none of them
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
#endif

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
  const ProfileEntries entries = {{"Name1", "Vorlauf"}, {"Unit1", " °C "}};
  const char* const written = "[Kanaele]\nName1=Vorlauf\nUnit1=\" °C \"\n";
  struct {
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
      // A second section of the name, whose lines reading would take too, goes away.
      {"[Kanaele]\nName1=alt\n[Morlu812]\nTimer1=100\n\n[KANAELE]\nName2=weg\n\n; the end\n",
       std::string(written) + "[Morlu812]\nTimer1=100\n\n\n; the end\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before ? c.before : "no file");
    QFile::remove(QDir(directory.path()).filePath(QStringLiteral("MORLU812.INI")));
    if (c.before) Write(QStringLiteral("MORLU812.INI"), c.before);
    EXPECT_EQ(WriteSettingsSection(QStringLiteral("Kanaele"), entries, QStringLiteral("MORLU812.INI")),
              std::nullopt);
    QFile file(QDir(directory.path()).filePath(QStringLiteral("MORLU812.INI")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), c.after);
    const auto read =
        ReadSettingsSection(QStringLiteral("KANAELE"), QStringLiteral("MORLU812.INI"), messages);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, entries);  // quotes keep the spaces around a value
  }
  EXPECT_EQ(Read(), 100);

  // What cannot be written is said, and nothing is put in its place.
  QFile::remove(QDir(directory.path()).filePath(QStringLiteral("MORLU812.INI")));
  ASSERT_TRUE(QDir(directory.path()).mkdir(QStringLiteral("MORLU812.INI")));
  const auto refused =
      WriteSettingsSection(QStringLiteral("Kanaele"), entries, QStringLiteral("MORLU812.INI"));
  ASSERT_TRUE(refused);
  EXPECT_THAT(refused->toStdString(), HasSubstr("ist keine Datei, sondern ein Verzeichnis"));
  EXPECT_TRUE(QFileInfo(QDir(directory.path()).filePath(QStringLiteral("MORLU812.INI"))).isDir());
}

// A file far beyond what a settings file holds is refused unread (a sparse file of 4 GiB, which costs no
// disk, was read whole before and took the memory), and so are bytes that are no text. The defaults
// apply, and nothing is written over such a file.
TEST_F(ProfileTest, HugeFilesAndBytesThatAreNoTextAreRefusedAndKept) {
  static const char kUtf16[] = "[\0M\0o\0r\0l\0u\0\x38\0\x31\0\x32\0]\0\n\0";  // [Morlu812] in UTF-16LE
  const QByteArray utf16(kUtf16, sizeof kUtf16 - 1);
  struct {
    const char* name;
    std::function<void(const QByteArray& path)> make;
    const char* message;
  } cases[] = {
      {"4 GiB, sparse",
       [](const QByteArray& path) {
         const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::ftruncate(fd, off_t(4) << 30), 0);
         ::close(fd);
       },
       "ist zu groß: 4294967296 Bytes, eine Einstellungsdatei hat höchstens 1048576"},
      {"UTF-16 without its mark", [&](const QByteArray&) { Write(QStringLiteral("MORLU812.INI"), utf16); },
       "enthält Nullbytes und ist keine Textdatei (UTF-16 ohne Byte-Order-Mark?)"},
      {"UTF-16 mark, then a lone surrogate",
       [&](const QByteArray&) {
         Write(QStringLiteral("MORLU812.INI"), "\xFF\xFE" + utf16 + QByteArray("\x00\xD8", 2));
       },
       "beginnt mit der Byte-Order-Mark von UTF-16LE, ist aber kein gültiges UTF-16LE"},
      {"UTF-16 mark, then an odd byte",
       [&](const QByteArray&) { Write(QStringLiteral("MORLU812.INI"), "\xFF\xFE" + utf16 + "x"); },
       "beginnt mit der Byte-Order-Mark von UTF-16LE, ist aber kein gültiges UTF-16LE"},
  };
  const QByteArray path = PathOf(QStringLiteral("MORLU812.INI"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(path);
    const QFileInfo before(QString::fromLocal8Bit(path));
    messages.str("");
    EXPECT_EQ(Read(), 20);
    EXPECT_THAT(messages.str(), HasSubstr("Einstellungsdatei " + path.toStdString() + ' ' + c.message +
                                          "; es gelten die Voreinstellungen.\n"));
    const auto refused = WriteSettingsSection(QStringLiteral("Kanaele"), {{"Name1", "Kessel"}},
                                              QStringLiteral("MORLU812.INI"));
    ASSERT_TRUE(refused);
    EXPECT_THAT(refused->toStdString(), HasSubstr(c.message));
    EXPECT_FALSE(WriteSettingsValue(QStringLiteral("Morlu812"), QStringLiteral("Timer1"), QStringLiteral("5"),
                                    QStringLiteral("MORLU812.INI"), messages));
    const QFileInfo after(QString::fromLocal8Bit(path));
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.lastModified(), before.lastModified());
    ASSERT_EQ(::remove(path.constData()), 0);
  }
}

// A settings file from Windows is in its code page (°C as the byte B0, € as 80) or, saved as
// "Unicode", UTF-16 with a byte order mark. Each is read as what it is, the code page said once,
// and written back in its own encoding, every other line byte for byte; a character the code page
// cannot hold turns the file into UTF-8.
// Every byte of Windows-1252 reads as the same character on Linux (ICU) and Windows (its code page
// tables), the five it leaves open as the C1 controls of the same number, and goes back as itself.
TEST(Windows1252, EveryByteReadsAsItsCharacterAndIsWrittenBackAsItself) {
  QByteArray bytes;
  for (int byte = 1; byte < 256; ++byte) bytes += static_cast<char>(byte);
  const ProfileText text = DecodeProfileText(bytes);
  ASSERT_EQ(text.codec, "windows-1252");
  ASSERT_EQ(text.text.size(), 255);
  const std::pair<int, char16_t> characters[] = {
      {0x41, u'A'},      {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x84, u'\u201E'}, {0x8A, u'\u0160'},
      {0x8D, u'\u008D'}, {0x93, u'\u201C'}, {0x96, u'\u2013'}, {0x9F, u'\u0178'}, {0xB0, u'\u00B0'},
      {0xC4, u'\u00C4'}, {0xDF, u'\u00DF'}, {0xE4, u'\u00E4'}, {0xFC, u'\u00FC'}, {0xFF, u'\u00FF'}};
  for (const auto& [byte, character] : characters)
    EXPECT_EQ(text.text[byte - 1].unicode(), character) << "byte " << byte;
  EXPECT_EQ(EncodeProfileText(text), bytes);
}

TEST_F(ProfileTest, FilesFromWindowsAreReadAndWrittenBackInTheirEncoding) {
  const QString before =
      QString::fromUtf8("; 5 € das Stück\r\n[Kanaele]\r\nName1=Vorlauf\r\nUnit1=°C\r\nName2=Rücklauf\r\n");
  const QString after =
      QString::fromUtf8("; 5 € das Stück\r\n[Kanaele]\r\nName1=Kessel\r\nUnit1=°F\r\nName2=Außenfühler\r\n");
  const auto windows1252 = [](const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) bytes += c == QChar(0x20AC) ? '\x80' : char(c.unicode());  // € and Latin-1
    return bytes;
  };
  const auto unicode = [](QStringConverter::Encoding encoding) {
    return [encoding](const QString& text) -> QByteArray {
      return QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text);
    };
  };
  struct {
    const char* name;
    std::function<QByteArray(const QString&)> encode;
    bool said;
  } cases[] = {
      {"Windows-1252", windows1252, true},
      {"UTF-16LE", unicode(QStringConverter::Utf16LE), false},
      {"UTF-16BE", unicode(QStringConverter::Utf16BE), false},
      {"UTF-8 with its mark", unicode(QStringConverter::Utf8), false},
  };
  const ProfileEntries read = {
      {"Name1", "Vorlauf"}, {"Unit1", QString::fromUtf8("°C")}, {"Name2", QString::fromUtf8("Rücklauf")}};
  const ProfileEntries written = {
      {"Name1", "Kessel"}, {"Unit1", QString::fromUtf8("°F")}, {"Name2", QString::fromUtf8("Außenfühler")}};
  QFile file(QString::fromLocal8Bit(PathOf(QStringLiteral("MORLU812.INI"))));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(QStringLiteral("MORLU812.INI"), c.encode(before));
    messages.str("");
    EXPECT_EQ(ReadSettingsSection(QStringLiteral("Kanaele"), QStringLiteral("MORLU812.INI"), messages), read);
    EXPECT_EQ(messages.str(), c.said ? "morlu812: Einstellungsdatei " + PathOf("MORLU812.INI").toStdString() +
                                           " ist kein UTF-8 und wird als Windows-1252 gelesen, wie ein "
                                           "Windows-Editor sie speichert.\n"
                                     : "");
    ASSERT_EQ(WriteSettingsSection(QStringLiteral("Kanaele"), written, QStringLiteral("MORLU812.INI")),
              std::nullopt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), c.encode(after));
    file.close();
  }

  // °C, € and ₂ in one file: Windows-1252 holds no ₂, so the file becomes UTF-8, its comment too.
  Write(QStringLiteral("MORLU812.INI"), windows1252(before));
  ASSERT_EQ(WriteSettingsSection(QStringLiteral("Kanaele"), {{"Unit1", QString::fromUtf8("m³/s₂")}},
                                 QStringLiteral("MORLU812.INI")),
            std::nullopt);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()),
            QString::fromUtf8("; 5 € das Stück\r\n[Kanaele]\r\nUnit1=m³/s₂\r\n"));
  file.close();

  // "Ã©" in Windows-1252 is C3 A9, which is UTF-8 for é: once the ° is replaced by plain letters, the
  // file goes as UTF-8, so that the comment still reads "Ã©".
  Write(QStringLiteral("MORLU812.INI"),
        "; Caf\xC3\xA9\n[Kanaele]\nUnit1=\xB0"
        "C\n");
  ASSERT_EQ(WriteSettingsSection(QStringLiteral("Kanaele"), {{"Unit1", "K"}}, QStringLiteral("MORLU812.INI")),
            std::nullopt);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8("; CafÃ©\n[Kanaele]\nUnit1=K\n"));
}

}  // namespace
