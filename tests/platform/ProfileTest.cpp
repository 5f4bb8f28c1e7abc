#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Profile.h"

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
                                QStringLiteral("MORLU812.INI"));
  }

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
  };
  for (const auto& c : cases) {
    Write(QStringLiteral("MORLU812.INI"), c.text);
    EXPECT_EQ(Read(), c.expected) << c.text;
  }
}

TEST_F(ProfileTest, MissingFileGivesTheDefaultAndTheNameIsFoundInAnyCase) {
  EXPECT_EQ(Read(), 20);
  Write(QStringLiteral("morlu812.ini"), "[Morlu812]\nTimer1=40\n");
  EXPECT_EQ(Read(), 40);
  EXPECT_EQ(ProfileDirectory(), directory.path());
}

}  // namespace
